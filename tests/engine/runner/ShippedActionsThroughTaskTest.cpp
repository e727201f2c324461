/*
 * Takes folder actions from a stored grid entry to the resulting files. A test prepares source
 * files, and drop() stores an action whose path variable is the destination, starts a task and
 * waits for its end; the test then looks at notifications, alerts and folder contents. The fixture
 * shares one destination inside a temporary folder under the home directory. Its success check
 * expects a single exit notification, so it fits tests that call drop() once.
 */
#include "../task/support/TaskTestEnvironment.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/task/TasksController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The application's own folder actions run for real: a stored grid action, a Task that writes the
// description file, the real runner on the system's Ruby, and files on disk and on tmpfs.
namespace {

// Creates the file or replaces its content. The parent folder must exist already, since QFile
// doesn't create folders.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// The marker text tells a missing file from an empty one when a comparison fails.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden entries are included, so a leftover dot file would show up. An empty folder gives an
// empty string. Sorting goes by character code, which puts "report 2.pdf" before "report.pdf"
// because a space precedes a dot.
std::string listed(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names.join(QLatin1Char('|')).toStdString();
}

class ShippedActionsThroughTaskTest : public ::testing::Test
{
protected:
    ShippedActionsThroughTaskTest()
    {
        // The environment installs a stub runner; these runs need the real one and the real actions.
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
        // Actions parsed earlier could come from another share folder, so the cache is emptied
        // after the variable changes.
        ActionFileParser::sharedActionFileParser().invalidateActionsCache();
        QDir().mkpath(destination);
    }

    // The action is fetched from the database by its new id, so the task runs on the stored entry
    // rather than on the local object. Returns null when storing gives no id.
    GridActionPtr storedAction(const QString& type)
    {
        GridAction action;
        action.setName(type);
        action.setType(type);
        action.setCategory(GridAction::kFoldersCategory);
        action.setExtraVariables({{QStringLiteral("path"), destination}});
        const std::optional<qint64> id = action.createWithReload(false);
        return id ? GridDatabase::sharedGridDatabase().getGridActionWithId(*id) : nullptr;
    }

    // A failed assertion here leaves only this helper, not the calling test, whose own checks then
    // run on whatever state exists.
    void drop(const QString& type, const QStringList& items, QVariantMap variables = {})
    {
        const GridActionPtr action = storedAction(type);
        ASSERT_TRUE(action);
        // Inserted last, so it replaces a dragged_type passed by the caller.
        variables.insert(QStringLiteral("dragged_type"), QStringLiteral("files"));
        const TaskPtr task = env.startTask(action, QStringLiteral("dragged"), items, variables);
        ASSERT_FALSE(task->taskDescriptionPath().isEmpty());
        ASSERT_TRUE(env.runUntilFinished(task));
    }

    // No notification and a repeated one both count as failure. The count is tested first, so
    // last() is reached only when there is one.
    bool succeeded() const
    {
        return env.notifications.count(QStringLiteral("QBTaskShowExitStatus")) == 1
            && env.notifications.last(QStringLiteral("QBTaskShowExitStatus")).value(QStringLiteral("success")).toBool();
    }

    // Members are built in this order and destroyed in reverse: destination needs the path of
    // work, and work is removed while env still exists.
    TaskTestEnvironment env;
    // The default temporary folder can itself be on tmpfs. A folder under home keeps the move from
    // /dev/shm a move between file systems when home is on a disk.
    QTemporaryDir work {QDir::homePath() + QStringLiteral("/work-XXXXXX")};
    const QString destination = work.path() + QStringLiteral("/Chosen Folder");
};

TEST_F(ShippedActionsThroughTaskTest, CopyFilesCopiesAQuotedAndANonAsciiNameIntoTheChosenFolder)
{
    // The names hold both kinds of quote and non-ASCII letters, which must survive the description
    // file and the runner. Each file contains its own name, so swapped contents would be noticed.
    const QStringList names {QStringLiteral("it's \"quoted\".txt"), QStringLiteral("résumé 日本.pdf")};
    QStringList items;
    for (const QString& name : names) {
        items << work.filePath(name);
        writeFile(items.last(), name.toUtf8());
    }
    drop(QStringLiteral("Copy Files"), items);

    EXPECT_TRUE(succeeded()) << env.console.text().toStdString();
    EXPECT_EQ(listed(destination), "it's \"quoted\".txt|résumé 日本.pdf");
    for (const QString& name : names) {
        EXPECT_EQ(readFile(destination + QLatin1Char('/') + name), name.toUtf8());
        EXPECT_TRUE(QFileInfo::exists(work.filePath(name)));
    }
    EXPECT_TRUE(env.alerts.alerts().empty());
}

// A plain rename can't cross file systems, so the items have to be copied and then removed. The
// test checks both halves, for a file and for a folder with content.
TEST_F(ShippedActionsThroughTaskTest, MoveFilesMovesFromTmpfsToTheDisk)
{
    QTemporaryDir tmpfs(QStringLiteral("/dev/shm/quillbin-test-XXXXXX"));
    ASSERT_TRUE(tmpfs.isValid());
    const QString file = tmpfs.filePath(QStringLiteral("notes ü.txt"));
    const QString folder = tmpfs.filePath(QStringLiteral("album"));
    writeFile(file, "notes");
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/photo.jpg"), "photo");
    drop(QStringLiteral("Move Files"), {file, folder});

    EXPECT_TRUE(succeeded()) << env.console.text().toStdString();
    EXPECT_EQ(listed(destination), "album|notes ü.txt");
    EXPECT_EQ(readFile(destination + QStringLiteral("/notes ü.txt")), "notes");
    EXPECT_EQ(readFile(destination + QStringLiteral("/album/photo.jpg")), "photo");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(ShippedActionsThroughTaskTest, ATakenNameGetsTheNextFreeOne)
{
    writeFile(destination + QStringLiteral("/report.pdf"), "existing");
    writeFile(work.filePath(QStringLiteral("report.pdf")), "new");
    // The name is taken, so the copy becomes "report 2.pdf" and the existing file keeps its
    // content.
    drop(QStringLiteral("Copy Files"), {work.filePath(QStringLiteral("report.pdf"))});

    EXPECT_TRUE(succeeded()) << env.console.text().toStdString();
    EXPECT_EQ(listed(destination), "report 2.pdf|report.pdf");
    EXPECT_EQ(readFile(destination + QStringLiteral("/report.pdf")), "existing");
    EXPECT_EQ(readFile(destination + QStringLiteral("/report 2.pdf")), "new");
}

TEST_F(ShippedActionsThroughTaskTest, RenameAndCopyRefusesANameThatLeavesTheFolder)
{
    writeFile(work.filePath(QStringLiteral("draft.txt")), "draft");
    // The suffix 0 belongs to the first dropped item. From the destination, "../x" would land
    // directly in the work folder, which is why that folder is listed below as well.
    drop(QStringLiteral("Rename & Copy Files"), {work.filePath(QStringLiteral("draft.txt"))},
         {{QStringLiteral("RENAMED_FILENAME_0"), QStringLiteral("../x")}});
    // The alert is waited for on its own, as drop() only waits for the task to finish.
    ASSERT_TRUE(env.runUntil([this] { return !env.alerts.alerts().empty(); }));

    EXPECT_EQ(env.alerts.alerts().front().title, QStringLiteral("Invalid name"));
    EXPECT_EQ(listed(destination), "");
    EXPECT_EQ(listed(work.path()), "Chosen Folder|draft.txt");
    EXPECT_EQ(readFile(work.filePath(QStringLiteral("draft.txt"))), "draft");
}

} // namespace
