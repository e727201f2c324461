#include "CatalogueFolders.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/CatalogueEntryCache.h"
#include "platform/gui/AlertHelper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

namespace {

// Sets every file and folder under the folder an hour back, as files are that were not just written,
// so that an unchanged entry is taken from the cache rather than read again as a recent one.
void age(const QString& path)
{
    const timespec past {::time(nullptr) - 3600, 0};
    const timespec times[] = {past, past};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

void ageTree(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        age(it.next());
}

struct RescanCase
{
    const char* change;
    std::function<void(const CatalogueFolders& folders)> apply;
    QStringList seen;
    QStringList gone;
};

void rewrite(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    text.replace(from, to);
    // In place: same file, same inode.
    ASSERT_TRUE(file.seek(0));
    ASSERT_TRUE(file.resize(0));
    file.write(text);
}

const RescanCase kRescanCases[] = {
    {"a script edited in place to a name of the same length",
     [](const CatalogueFolders& f) { rewrite(f.userFolder() + "/Beta.quillbin", "Name: Beta", "Name: Zeta"); },
     {"Zeta"},
     {"Beta"}},
    {"a script edited in place to a longer name",
     [](const CatalogueFolders& f) { rewrite(f.userFolder() + "/Upper.QUILLBIN", "Name: Upper", "Name: Upper Case"); },
     {"Upper Case"},
     {"Upper"}},
    {"a script replaced by another file renamed over it",
     [](const CatalogueFolders& f) {
         CatalogueFolders::writeScript(f.home().root() + "/Replacement.quillbin", "Replaced");
         QFile::remove(f.userFolder() + "/Beta.quillbin");
         QFile::rename(f.home().root() + "/Replacement.quillbin", f.userFolder() + "/Beta.quillbin");
     },
     {"Replaced"},
     {"Beta"}},
    {"a script removed",
     [](const CatalogueFolders& f) { QFile::remove(f.userFolder() + "/Upper.QUILLBIN"); },
     {},
     {"Upper"}},
    {"a script added",
     [](const CatalogueFolders& f) { CatalogueFolders::writeScript(f.userFolder() + "/Added.quillbin", "Added"); },
     {"Added"},
     {}},
    {"a script replaced by a link to another",
     [](const CatalogueFolders& f) {
         QFile::remove(f.userFolder() + "/Upper.QUILLBIN");
         QFile::link(f.userFolder() + "/Beta.quillbin", f.userFolder() + "/Upper.QUILLBIN");
     },
     {},
     {"Upper"}},
    {"a bundle's script edited in place",
     [](const CatalogueFolders& f) {
         rewrite(f.userFolder() + "/Ruby Only.QbBundle/action.rb", "Name: Ruby Only", "Name: Ruby Edited");
     },
     {"Ruby Edited"},
     {"Ruby Only"}},
    {"a script added to a bundle that had none",
     [](const CatalogueFolders& f) {
         CatalogueFolders::writeScript(f.userFolder() + "/No Script.qbbundle/action.py", "Now Scripted");
     },
     {"Now Scripted"},
     {}},
    {"a Python script added beside a bundle's Ruby script",
     [](const CatalogueFolders& f) {
         CatalogueFolders::writeScript(f.userFolder() + "/Ruby Only.QbBundle/action.py", "Now Python");
     },
     {"Now Python"},
     {"Ruby Only"}},
    {"a bundle's script removed",
     [](const CatalogueFolders& f) { QFile::remove(f.internalFolder() + "/Alpha.qbbundle/action.rb"); },
     {},
     {"Alpha"}},
    {"a header completed",
     [](const CatalogueFolders& f) {
         CatalogueFolders::writeScript(f.userFolder() + "/Incomplete.quillbin", "Incomplete");
     },
     {"Incomplete"},
     {}},
};

// The fixture actions, dated back so that unchanged entries are taken from the cache.
class Rescan : public testing::TestWithParam<RescanCase>
{
protected:
    Rescan()
    {
        ageTree(m_folders.internalFolder());
        ageTree(m_folders.userFolder());
    }

    // The catalogue holds each name the change brings, valid, and none it takes away.
    static void expectChangeSeen(ActionFileParser& parser, const RescanCase& rescanCase)
    {
        for (const QString& name : rescanCase.seen) {
            const ActionFilePtr found = parser.getActionWithType(name);
            ASSERT_TRUE(found) << name.toStdString();
            EXPECT_FALSE(found->metaValidationFailed()) << name.toStdString();
        }
        for (const QString& name : rescanCase.gone)
            EXPECT_FALSE(parser.getActionWithType(name)) << name.toStdString();
    }

    CatalogueFolders m_folders;
    AlertRecorder m_alerts;
};

TEST_P(Rescan, TheNextCatalogueSeesTheChangeAndKeepsEverythingElse)
{
    const RescanCase& rescanCase = GetParam();
    ActionFileParser parser;

    QHash<QString, ActionFilePtr> before;
    for (const ActionFilePtr& actionFile : parser.actionFiles())
        before.insert(actionFile->taskPath() + '|' + actionFile->actionName(), actionFile);

    rescanCase.apply(m_folders);
    parser.invalidateActionsCache();

    expectChangeSeen(parser, rescanCase);

    // Every other entry is as it was, as a new record.
    qsizetype kept = 0;
    for (const ActionFilePtr& actionFile : parser.actionFiles()) {
        if (rescanCase.seen.contains(actionFile->actionName()))
            continue;
        const ActionFilePtr old = before.value(actionFile->taskPath() + '|' + actionFile->actionName());
        ASSERT_TRUE(old) << actionFile->actionName().toStdString();
        EXPECT_NE(old, actionFile);
        EXPECT_EQ(old->actionDescription(), actionFile->actionDescription());
        EXPECT_EQ(old->scriptPath(), actionFile->scriptPath());
        EXPECT_EQ(old->isUserScript(), actionFile->isUserScript());
        EXPECT_EQ(old->metaValidationErrors(), actionFile->metaValidationErrors());
        ++kept;
    }
    EXPECT_EQ(kept + rescanCase.seen.size(), parser.actionFiles().size());
    // And nothing else went missing.
    for (const ActionFilePtr& old : std::as_const(before)) {
        const QString& name = old->actionName();
        const bool changed = rescanCase.gone.contains(name) || rescanCase.seen.contains(name);
        EXPECT_TRUE(changed || parser.getActionWithTaskPath(old->taskPath())) << name.toStdString();
    }
}

// Start-up scans the folders ahead on another thread; a change made while or after that scan runs
// shows in the first catalogue, which holds what a scan made after the change holds.
TEST_P(Rescan, TheFirstCatalogueAfterAScanAheadSeesAChangeMadeMeanwhile)
{
    const RescanCase& rescanCase = GetParam();
    ActionFileParser parser;
    parser.prefetchEntries();

    rescanCase.apply(m_folders);

    expectChangeSeen(parser, rescanCase);
    ActionFileParser scannedAfter;
    const ActionFileList& expected = scannedAfter.actionFiles();
    const ActionFileList& actual = parser.actionFiles();
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(actual[index]->actionName(), expected[index]->actionName());
        EXPECT_EQ(actual[index]->taskPath(), expected[index]->taskPath());
        EXPECT_EQ(actual[index]->scriptPath(), expected[index]->scriptPath());
        EXPECT_EQ(actual[index]->isUserScript(), expected[index]->isUserScript());
        EXPECT_EQ(actual[index]->metaValidationErrors(), expected[index]->metaValidationErrors());
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, Rescan, testing::ValuesIn(kRescanCases), [](const auto& info) {
    QString name = QString::fromUtf8(info.param.change);
    name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
    return name.toStdString();
});

// What the cache saves: an unchanged entry is not read again, a changed one is, once.
TEST(CatalogueEntryCache, ReadsAgainOnlyWhatChanged)
{
    CatalogueFolders folders;
    ageTree(folders.userFolder());
    const QString beta = folders.userFolder() + "/Beta.quillbin";
    const QString bundle = folders.userFolder() + "/Both Scripts.qbbundle";
    QStringList reads;
    const CatalogueEntryCache::Reader reader = [&reads](const QString& path) {
        reads.append(QFileInfo(path).fileName());
        return ActionFileParser::processPath(path);
    };
    const auto scan = [&](CatalogueEntryCache& cache) {
        for (const QString& path : {beta, bundle})
            EXPECT_TRUE(cache.entry(path, true, reader)) << path.toStdString();
        cache.forgetUnvisited();
    };

    CatalogueEntryCache cache;
    scan(cache);
    EXPECT_EQ(reads, QStringList({"Beta.quillbin", "Both Scripts.qbbundle"}));
    scan(cache);
    EXPECT_EQ(reads.size(), 2);

    // Changed, then dated back: a new stamp all the same.
    rewrite(bundle + "/action.py", "# Name:", "# Name: ");
    age(bundle + "/action.py");
    scan(cache);
    scan(cache);
    EXPECT_EQ(reads, QStringList({"Beta.quillbin", "Both Scripts.qbbundle", "Both Scripts.qbbundle"}));

    // A file written just now is read at every scan until it is older: a second write in the same
    // clock tick would leave its times as they were.
    CatalogueFolders::writeScript(beta, "Beta");
    scan(cache);
    scan(cache);
    EXPECT_EQ(reads.count("Beta.quillbin"), 3);
}

} // namespace
