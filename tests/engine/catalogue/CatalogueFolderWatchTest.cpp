/*
 * Checks what CatalogueFolderWatch reports after real changes on disk. WatchedFolder makes an
 * Actions folder, watches it and clears the traces of its own making. Each case then applies one
 * change, calls collect() to take in what happened, and asks which entries and names changed;
 * forgetChanges() ends the round. Two further tests cover a folder that is replaced and paths that
 * cannot be watched as bundles.
 */
#include "engine/catalogue/CatalogueFolderWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Truncating keeps the same file, so writing to an existing path counts as a rewrite in place and
// leaves the folder's names alone. A failed open ends only this function, not the test that called
// it.
void write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// An Actions folder with a single script and a bundle, both watched as the catalogue watches them.
class WatchedFolder
{
public:
    WatchedFolder()
        : m_folder(m_root.path() + "/Actions")
    {
        // Making the bundle's path also makes the Actions folder above it. Everything is written
        // before the watches start, and collect() with forgetChanges() then drops whatever is
        // still pending, so a case sees its own change alone.
        QDir().mkpath(bundle());
        write(script(), "# Name: Script\n");
        write(bundle() + "/action.rb", "# Name: Bundle\n");
        m_watch.watchFolder(m_folder);
        m_watch.watchBundle(bundle());
        m_watch.collect();
        m_watch.forgetChanges();
    }

    QString folder() const { return m_folder; }
    QString script() const { return m_folder + "/Script.quillbin"; }
    QString bundle() const { return m_folder + "/Bundle.qbbundle"; }
    // The folder above Actions, which is not watched: files can be prepared here and moved in
    // without the preparation being reported.
    QString outside() const { return m_root.path(); }
    CatalogueFolderWatch& watch() { return m_watch; }

private:
    // Declared first because m_folder is built from its path; it is also destroyed last, after the
    // watch on its contents has gone.
    QTemporaryDir m_root;
    QString m_folder;
    CatalogueFolderWatch m_watch;
};

// The expected answers are for the original script and bundle paths, and for the names in the
// Actions folder itself. A file added inside the bundle therefore changes the bundle but not the
// names.
struct WatchCase
{
    const char* change;
    std::function<void(WatchedFolder&)> apply;
    bool scriptChanged;
    bool bundleChanged;
    bool namesChanged;
};

const WatchCase kWatchCases[] = {
    {"nothing", [](WatchedFolder&) {}, false, false, false},
    {"a script rewritten in place", [](WatchedFolder& f) { write(f.script(), "# Name: Other\n"); }, true, false, false},
    {"a script's permissions changed", [](WatchedFolder& f) { QFile(f.script()).setPermissions(QFile::ReadOwner); },
     true, false, false},
    {"a bundle's script rewritten in place",
     [](WatchedFolder& f) { write(f.bundle() + "/action.rb", "# Name: Other\n"); }, false, true, false},
    {"a script added to a bundle", [](WatchedFolder& f) { write(f.bundle() + "/action.py", "# Name: Python\n"); },
     false, true, false},
    {"a script removed", [](WatchedFolder& f) { QFile::remove(f.script()); }, true, false, true},
    {"a script replaced by one renamed over it",
     [](WatchedFolder& f) {
         // QFile::rename() does not replace an existing file, so the old script is removed first.
         // The path ends up in use again, yet both the script and the folder's names must count as
         // changed.
         write(f.outside() + "/new", "# Name: New\n");
         QFile::remove(f.script());
         QFile::rename(f.outside() + "/new", f.script());
     },
     true, false, true},
    {"a bundle renamed", [](WatchedFolder& f) { QDir().rename(f.bundle(), f.folder() + "/Renamed.qbbundle"); }, false,
     true, true},
    {"a file written outside the folder", [](WatchedFolder& f) { write(f.outside() + "/other", "x"); }, false, false,
     false},
};

class Watch : public testing::TestWithParam<WatchCase>
{
};

TEST_P(Watch, NamesWhatChangedAndNothingElse)
{
    const WatchCase& watchCase = GetParam();
    WatchedFolder folder;
    watchCase.apply(folder);
    folder.watch().collect();

    EXPECT_TRUE(folder.watch().isWatched(folder.folder()));
    EXPECT_EQ(folder.watch().entryChanged(folder.script()), watchCase.scriptChanged);
    EXPECT_EQ(folder.watch().entryChanged(folder.bundle()), watchCase.bundleChanged);
    EXPECT_EQ(folder.watch().namesChanged(folder.folder()), watchCase.namesChanged);

    // Seen once: a rescan that checked them has nothing left to check.
    folder.watch().forgetChanges();
    folder.watch().collect();
    EXPECT_FALSE(folder.watch().entryChanged(folder.script()));
    EXPECT_FALSE(folder.watch().entryChanged(folder.bundle()));
    EXPECT_FALSE(folder.watch().namesChanged(folder.folder()));
}

INSTANTIATE_TEST_SUITE_P(Changes, Watch, testing::ValuesIn(kWatchCases), [](const auto& info) {
    // GoogleTest allows only letters, digits and underscores here: "a bundle renamed" becomes
    // "a_bundle_renamed". The names must stay different from each other after that.
    std::string name = info.param.change;
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A folder moved away and another put in its place would report nothing: it is no longer watched.
TEST(CatalogueFolderWatch, AFolderReplacedIsNoLongerWatched)
{
    WatchedFolder folder;
    ASSERT_TRUE(QDir().rename(folder.folder(), folder.outside() + "/Old"));
    // The same path exists again, so its presence alone cannot show that the watched folder has
    // gone.
    ASSERT_TRUE(QDir().mkpath(folder.folder()));
    folder.watch().collect();
    EXPECT_FALSE(folder.watch().isWatched(folder.folder()));

    EXPECT_TRUE(folder.watch().watchFolder(folder.folder()));
    EXPECT_TRUE(folder.watch().isWatched(folder.folder()));
}

TEST(CatalogueFolderWatch, OnlyFoldersAreWatchedAsBundles)
{
    WatchedFolder folder;
    EXPECT_TRUE(folder.watch().isBundleWatched(folder.bundle()));
    EXPECT_FALSE(folder.watch().watchBundle(folder.script()));
    EXPECT_FALSE(folder.watch().isBundleWatched(folder.script()));
    // The link leads to a folder, one already watched under its own path, and is refused all the
    // same.
    const QString link = folder.folder() + "/Link.qbbundle";
    ASSERT_TRUE(QFile::link(folder.bundle(), link));
    EXPECT_FALSE(folder.watch().watchBundle(link));
    EXPECT_FALSE(folder.watch().isWatched(folder.outside() + "/Missing"));
}

} // namespace
