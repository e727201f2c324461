/*
 * Checks, on real files in a temporary home, which paths three deletions accept and how files move
 * into the promised-files folder. The first test walks a table: each row prepares files, hands the
 * resulting path to one deletion, and compares both the answer and what is left on disk. The
 * second moves a file and a folder into a new container, then makes two moves fail and checks that
 * the originals stay and no container is left behind.
 */
#include "grid/dropbar/DropbarTemporaryFiles.h"

#include "grid/dropbar/DropbarPromisedFiles.h"
#include "platform/os/DirectoryLocations.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Creates missing parent folders too. ASSERT_TRUE needs a void function and ends only this helper
// on failure, not the calling test.
void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

class DropbarTemporaryFilesTest : public ::testing::Test
{
protected:
    // home is a member, so it is built before this body runs and the folders are made with the
    // temporary home already in place.
    DropbarTemporaryFilesTest()
    {
        DirectoryLocations::createFilePromiseDirectory();
        DirectoryLocations::createSavedTextDirectory();
        QDir().mkpath(DirectoryLocations::actionOutputDirectory());
    }
    QString promised(const QString& name) const { return DirectoryLocations::filePromiseDirectory() + "/" + name; }
    QString outputs(const QString& name) const { return DirectoryLocations::actionOutputDirectory() + "/" + name; }
    QString saved(const QString& name) const { return DirectoryLocations::savedTextDirectory() + "/" + name; }
    QString user(const QString& name) const { return home.home() + "/" + name; }

    TemporaryHome home;
};

// What each deletion takes, and what it refuses.
struct Case
{
    const char* label;
    std::function<bool(const QString&)> remove;
    // Makes what the case is about and answers the path handed to the deletion.
    std::function<QString()> prepare;
    bool deleted;
};

TEST_F(DropbarTemporaryFilesTest, DeletesOnlyItsOwnFolderOrFile)
{
    // One uuid can serve all rows because the loop empties the application's folders after each.
    const QString uuid = UUIDGenerator::uuid();
    const auto promise = &DropbarTemporaryFiles::removeTempPromiseFileDirIfNeeded;
    const auto output = &DropbarTemporaryFiles::removeActionOutputFileDirIfNeeded;
    const auto text = &DropbarTemporaryFiles::removeSavedTextFileIfNeeded;
    const Case cases[] = {
        {"promise folder", promise,
         [&] {
             writeFile(promised("QbFilePromise-" + uuid + "/a.png"));
             return promised("QbFilePromise-" + uuid);
         },
         true},
        {"promise folder through ..", promise,
         [&] {
             writeFile(promised("QbFilePromise-" + uuid + "/a.png"));
             return promised("x/../QbFilePromise-" + uuid);
         },
         true},
        {"the promised-files folder itself", promise,
         [&] {
             writeFile(promised("keep.png"));
             return DirectoryLocations::filePromiseDirectory();
         },
         false},
        {"a folder of another name", promise,
         [&] {
             writeFile(promised("Photos/a.png"));
             return promised("Photos");
         },
         false},
        {"a nested promise folder", promise,
         [&] {
             // The inner folder has a fitting name, but its parent is another promise folder, not
             // the promised-files folder itself, so it is refused.
             writeFile(promised("QbFilePromise-" + uuid + "/QbFilePromise-" + uuid + "/a.png"));
             return promised("QbFilePromise-" + uuid + "/QbFilePromise-" + uuid);
         },
         false},
        {"a user folder named like one", promise,
         [&] {
             writeFile(user("QbFilePromise-" + uuid + "/a.png"));
             return user("QbFilePromise-" + uuid);
         },
         false},
        {"a link named like one", promise,
         [&] {
             // The link has the name and place of a promise folder but leads to the user's
             // Documents.
             writeFile(user("Documents/a.png"));
             QFile::link(user("Documents"), promised("QbFilePromise-" + uuid));
             return promised("QbFilePromise-" + uuid);
         },
         false},
        {"output folder", output,
         [&] {
             writeFile(outputs("QbActionOutput-" + uuid + "/a.png"));
             return outputs("QbActionOutput-" + uuid);
         },
         true},
        {"a promise folder among the outputs", output,
         [&] {
             writeFile(outputs("QbFilePromise-" + uuid + "/a.png"));
             return outputs("QbFilePromise-" + uuid);
         },
         false},
        {"saved text", text,
         [&] {
             writeFile(saved("note.txt"));
             return saved("note.txt");
         },
         true},
        {"the saved-text folder itself", text,
         [&] {
             writeFile(saved("note.txt"));
             return DirectoryLocations::savedTextDirectory();
         },
         false},
        {"a folder in saved text", text,
         [&] {
             writeFile(saved("sub/note.txt"));
             return saved("sub");
         },
         false},
        {"a file outside", text,
         [&] {
             writeFile(user("note.txt"));
             return user("note.txt");
         },
         false},
        {"a way out through ..", text,
         [&] {
             // The path climbs three levels from the saved-text folder and comes down into home.
             // The check after the deletion expects it to exist, so this row depends on the
             // folders standing in that layout.
             writeFile(user("note.txt"));
             return saved("../../../home/note.txt");
         },
         false},
        {"a link in saved text", text,
         [&] {
             writeFile(user("diary.txt"));
             QFile::link(user("diary.txt"), saved("diary.txt"));
             return saved("diary.txt");
         },
         false},
        {"nothing", text, [&] { return QString(); }, false},
    };
    for (const Case& entry : cases) {
        const QString path = entry.prepare();
        EXPECT_EQ(entry.remove(path), entry.deleted) << entry.label;
        // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
        // The last row's empty path is refused but never exists, hence the second condition:
        // !false && !true gives false.
        EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !entry.deleted && !path.isEmpty())
            << entry.label;
        // Each case starts from empty folders of the application's; the user's files stay throughout.
        for (const QString& folder :
             {DirectoryLocations::filePromiseDirectory(), DirectoryLocations::actionOutputDirectory(),
              DirectoryLocations::savedTextDirectory()}) {
            // A link left by a refused row is removed as a link, without entering its target.
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
    }
    // A deletion that followed a link could take the target and leave the link in place, which
    // would show up only here.
    EXPECT_TRUE(QFileInfo::exists(user("Documents/a.png")));
    EXPECT_TRUE(QFileInfo::exists(user("diary.txt")));
    EXPECT_TRUE(QFileInfo::exists(user("note.txt")));
    EXPECT_TRUE(QFileInfo(DirectoryLocations::filePromiseDirectory()).isDir());
    EXPECT_TRUE(QFileInfo(DirectoryLocations::savedTextDirectory()).isDir());
}

TEST_F(DropbarTemporaryFilesTest, MovingIntoPromisedFilesCopiesFirstAndKeepsTheOriginalsOnFailure)
{
    writeFile(user("tmp/shot.png"));
    writeFile(user("tmp/folder/inner.txt"));
    const std::optional<QList<QUrl>> moved
        = DropbarPromisedFiles::moveTempPromisedFilesToContainer({user("tmp/shot.png"), user("tmp/folder")});
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->size(), 2);
    // The container is the parent of the first result: for QbFilePromise-1/shot.png it is
    // QbFilePromise-1. The folder must have landed in the same one.
    const QString container = QFileInfo(moved->first().toLocalFile()).path();
    EXPECT_TRUE(QFileInfo(container).fileName().startsWith("QbFilePromise-"));
    EXPECT_EQ(QFileInfo(container).path(), DirectoryLocations::filePromiseDirectory());
    EXPECT_TRUE(QFileInfo::exists(container + "/shot.png"));
    EXPECT_TRUE(QFileInfo::exists(container + "/folder/inner.txt"));
    EXPECT_FALSE(QFileInfo::exists(user("tmp/shot.png")));
    EXPECT_FALSE(QFileInfo::exists(user("tmp/folder")));

    writeFile(user("tmp/one.png"));
    writeFile(user("tmp/two/one.png"));
    // In both lists the first path is good and the trouble comes with the second: missing.png is
    // never created, and both one.png files would need the same name in the container. A move that
    // removed originals one by one would already have lost tmp/one.png.
    const QStringList failing[] = {
        {user("tmp/one.png"), user("tmp/missing.png")},
        {user("tmp/one.png"), user("tmp/two/one.png")}, // the same name twice
    };
    for (const QStringList& paths : failing) {
        // The listing already holds the container of the successful move, so it is compared with
        // itself afterwards rather than with an empty folder.
        const QStringList before
            = QDir(DirectoryLocations::filePromiseDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_FALSE(DropbarPromisedFiles::moveTempPromisedFilesToContainer(paths));
        EXPECT_TRUE(QFileInfo::exists(user("tmp/one.png")));
        EXPECT_TRUE(QFileInfo::exists(user("tmp/two/one.png")));
        EXPECT_EQ(QDir(DirectoryLocations::filePromiseDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  before);
    }
}

} // namespace
