/*
 * Checks what becomes of a grid database that cannot be used: it is recognised as damaged, the
 * user is asked, the old file is renamed aside, and a new one with two categories takes its place
 * and asks for the first-launch grid. Other tests mark the limits of that path: a lock held by
 * another connection is not damage, and choosing Close changes nothing. Queued alert answers stand
 * for the user, and counting hooks for the rest of the application.
 */
#include "GridTestHome.h"
#include "engine/EngineHooks.h"
#include "engine/database/DamagedDatabaseFiles.h"
#include "engine/database/GridDatabase.h"
#include "platform/gui/AlertHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// 7,200 bytes of text without the header an SQLite file starts with, so SQLite will not read it as
// a database.
const QByteArray kGarbage = QByteArray("this is no database, only words and ").repeated(200);

// A failed ASSERT returns from this helper only; the calling test goes on with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives bare file names, sorted. A journal moved along with its database matches as well, since
// its name begins the same way.
QStringList setAsideFiles(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    return QDir(info.absolutePath()).entryList({info.fileName() + ".corrupt-*"}, QDir::Files, QDir::Name);
}

// Counts the grid rebuilds and first-launch fillings the database asks for.
struct GridRequests
{
    int rebuilds = 0;
    int firstLaunchFillings = 0;

    // The hooks keep this object's address, so it has to stay alive while the database may call
    // them.
    GridRequests()
    {
        EngineHooks::shared().grid.prepareGrid.set([this] { ++rebuilds; });
        EngineHooks::shared().launch.createFirstLaunchActions.set([this] { ++firstLaunchFillings; });
    }
};

TEST(DamagedDatabase, GarbageIsSetAsideAndANewDatabaseMade)
{
    GridTestHome grid(false);
    GridDatabase& database = grid.database();
    QDir().mkpath(QFileInfo(grid.databasePath()).absolutePath());
    writeFile(grid.databasePath(), kGarbage);
    GridRequests requests;

    EXPECT_FALSE(database.loadDatabase());
    const QueryResult categories = database.getCategories();
    EXPECT_FALSE(categories.ok());
    ASSERT_TRUE(GridDatabase::categoriesShowDamage(categories));

    AlertRecorder alerts;
    // The answer is the button's index in the list checked below, and has to be queued before
    // handleDBCorrupt() asks.
    alerts.queueAnswer(1); // "Recreate Database"
    database.handleDBCorrupt();

    // The question comes first, then a message that names the file the old database was moved to.
    ASSERT_GE(alerts.alerts().size(), 2u);
    const AlertHelper::Alert& dialog = alerts.alerts().at(0);
    EXPECT_EQ(dialog.style, AlertHelper::Style::Critical);
    EXPECT_EQ(dialog.title, "Quillbin Database Missing or Corrupt");
    EXPECT_TRUE(dialog.message.startsWith("It appears that your Quillbin database is either missing or corrupt.\n\n"));
    EXPECT_EQ(dialog.buttons, (QStringList {"Close", "Recreate Database"}));

    const QStringList aside = setAsideFiles(grid.databasePath());
    ASSERT_EQ(aside.size(), 1) << aside.join(", ").toStdString();
    const QString asidePath = QFileInfo(grid.databasePath()).absolutePath() + "/" + aside.first();
    EXPECT_EQ(readFile(asidePath), kGarbage);
    EXPECT_TRUE(alerts.alerts().at(1).message.contains(asidePath)) << alerts.alerts().at(1).message.toStdString();

    const QueryResult recreated = database.getCategories();
    ASSERT_TRUE(recreated.ok());
    EXPECT_EQ(recreated.rows.size(), 2);
    EXPECT_EQ(requests.firstLaunchFillings, 1);
    // The rebuild may come later through the event loop, so it is waited for, while the filling
    // must have happened already.
    QTRY_COMPARE(requests.rebuilds, 1);
}

// A journal left beside the old file must never meet the new database of the same name.
TEST(DamagedDatabase, TheFileMovesAsideWithEveryJournalBesideIt)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/Actions.qbdb";
    writeFile(path, kGarbage);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        writeFile(path + suffix, suffix);
    // Already takes the name that the time below leads to, 2026-01-02 at 03:04:05, so the new file
    // has to get the ending -2 and leave this one as it is.
    writeFile(path + ".corrupt-20260102-030405", "an earlier one");
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));

    QString error;
    const QString aside = DamagedDatabaseFiles::setAside(path, now, &error);

    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(aside, path + ".corrupt-20260102-030405-2");
    EXPECT_EQ(readFile(aside), kGarbage);
    EXPECT_EQ(readFile(path + ".corrupt-20260102-030405"), "an earlier one");
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        EXPECT_EQ(readFile(aside + suffix), suffix);
        EXPECT_FALSE(QFileInfo::exists(path + suffix));
    }
    EXPECT_TRUE(DamagedDatabaseFiles::setAside(path, now, &error).isEmpty()); // nothing left to move
    // An empty name alone does not mean failure: with no file to move, the error stays empty too.
    EXPECT_TRUE(error.isEmpty());
}

TEST(DamagedDatabase, ADatabaseLockedByAnotherProgramIsNeverRecreated)
{
    GridTestHome grid;
    grid.database().addAction(GridTestHome::actionDict("Mine", "A"), {{"k", "v"}});
    const QByteArray before = readFile(grid.databasePath());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(grid.databasePath().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, not at the first write. The UPDATE writes the values
    // already there and is rolled back later, so the file must end up byte for byte as before.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE categories SET name = name;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    // A second connection that first meets the file while it is locked, so its loading fails here
    // and has to be made up for once the lock is gone.
    GridDatabase database(grid.databasePath(), 20);
    EXPECT_FALSE(database.loadDatabase());
    const QueryResult categories = database.getCategories();
    EXPECT_TRUE(categories.isTransientFailure()) << categories.errorMessage.toStdString();
    EXPECT_FALSE(GridDatabase::categoriesShowDamage(categories));
    // An empty list could also be an empty grid, so ok is what tells a failed read. It starts as
    // true to show that the call clears it.
    bool ok = true;
    EXPECT_TRUE(database.getAllActions(&ok).isEmpty());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(database.getAllActionNames(&ok).isEmpty());
    EXPECT_FALSE(ok);

    // Even when asked to, it leaves a locked file alone and says why.
    GridRequests requests;
    AlertRecorder alerts;
    alerts.queueAnswer(1);
    database.handleDBCorrupt();
    EXPECT_EQ(requests.firstLaunchFillings, 0);
    EXPECT_TRUE(setAsideFiles(grid.databasePath()).isEmpty());
    // The question, then the refusal: the answer was to recreate, and still no file was moved.
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_EQ(alerts.alerts().at(1).title, "Quillbin Database In Use");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(readFile(grid.databasePath()), before);
    // Once the lock is gone the same connection migrates and reads as usual.
    EXPECT_EQ(database.getAllActions(&ok).size(), 1);
    EXPECT_TRUE(ok);
}

TEST(DamagedDatabase, ADatabaseWithoutCategoriesShowsDamageAndCloseTouchesNothing)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    ASSERT_TRUE(database.runQuery("DELETE FROM categories").ok());
    // The emptied table can be read without error, so it is the lack of rows that counts as damage
    // here.
    EXPECT_TRUE(GridDatabase::categoriesShowDamage(database.getCategories()));
    GridRequests requests;

    AlertRecorder alerts;
    alerts.queueAnswer(0); // "Close"
    database.handleDBCorrupt();
    // Only the question: Close brings no second message.
    EXPECT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(setAsideFiles(grid.databasePath()).isEmpty());
    EXPECT_TRUE(database.getCategories().rows.isEmpty());

    const DatabaseRecreation result = database.recreateDatabase();
    EXPECT_EQ(result.outcome, DatabaseRecreation::Outcome::Recreated);
    // The file is moved aside, not overwritten, even though SQLite can still read it.
    EXPECT_EQ(setAsideFiles(grid.databasePath()).size(), 1);
    EXPECT_EQ(database.getCategories().rows.size(), 2);
    EXPECT_EQ(requests.firstLaunchFillings, 1);
}

} // namespace
