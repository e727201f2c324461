/*
 * Checks that loading a grid database brings a file written at schema version 1, 2, 3 or 4 to
 * version 3 and keeps the action stored in it. Each case writes its starting file through the
 * plain SQLite C interface, closes it, and then lets GridDatabase load the same path, so the file
 * has to exist before the load. A second test starts with no database at all and checks the file
 * that loading puts in place, down to its permissions.
 */
#include "GridTestHome.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// One starting state together with the category name expected after loading. Before and after
// differ for version 1 alone, where "Installed Actions" becomes "Actions"; version 2 starts with
// the same name and keeps it.
struct MigrationCase
{
    int version;
    const char* categoryNameBefore;
    // False for versions 1 and 2, whose actions table must gain the column; true for 3 and 4,
    // which must not be given it again.
    bool servicesKeyColumnBefore;
    const char* categoryNameAfter;
};

// Builds the database an earlier release left behind: its schema, one grid action with option values.
void makeDatabaseAtVersion(const QString& path, const MigrationCase& fixture)
{
    // SQLite creates a missing file but not a missing folder, so the folder has to come first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The two-argument arg() fills %1 and %2 in a single pass and the second call fills %3.
    // Without the column, %2 becomes empty text and the table simply lacks services_key. The
    // insert into actions names its columns, so it fits both layouts.
    const QString sql
        = QStringLiteral(
              "CREATE TABLE categories (id INTEGER PRIMARY KEY, name TEXT);"
              "INSERT INTO categories VALUES (1, 'Folders / Apps'), (2, '%1');"
              "CREATE TABLE actions (id INTEGER PRIMARY KEY, name TEXT, %2 type TEXT, position INTEGER, "
              "category_id INTEGER, bundled_icon TEXT, using_default_icon INTEGER);"
              "INSERT INTO actions (id, name, type, position, category_id, using_default_icon) "
              "VALUES (7, 'Upload', 'SFTP Upload', 0, 2, 1);"
              "CREATE TABLE action_variables (action_id INTEGER, variable_name TEXT, variable_value, "
              "variable_value_blob BLOB);"
              "INSERT INTO action_variables (action_id, variable_name, variable_value) VALUES (7, 'server', 'h');"
              "PRAGMA user_version = %3;")
              .arg(QLatin1String(fixture.categoryNameBefore),
                   fixture.servicesKeyColumnBefore ? QStringLiteral("services_key TEXT,") : QString())
              .arg(fixture.version);
    char* error = nullptr;
    // sqlite3_exec runs the whole list of statements. The message is streamed only on failure,
    // when SQLite has allocated it; on success it stays null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

class GridDatabaseMigration : public ::testing::TestWithParam<MigrationCase>
{
};

// Version 4 must come out as 3 as well, so the load also has to settle a number above its own.
TEST_P(GridDatabaseMigration, BringsEveryVersionToThree)
{
    const MigrationCase fixture = GetParam();
    // False keeps the constructor from loading the database, which would otherwise happen before
    // the old file is written.
    GridTestHome grid(false);
    makeDatabaseAtVersion(grid.databasePath(), fixture);

    GridDatabase& database = grid.database();
    ASSERT_TRUE(database.loadDatabase());

    // value(0) on an empty result gives an empty map, so a failed query reads as 0 and fails the
    // comparison instead of crashing.
    EXPECT_EQ(database.runQuery("PRAGMA user_version").rows.value(0).value("user_version").toInt(), 3);
    EXPECT_EQ(database.runQuery("SELECT name FROM categories WHERE id = 2").rows.value(0).value("name").toString(),
              QLatin1String(fixture.categoryNameAfter));
    // Each comparison adds 0 or 1, so the sum is the number of columns with that name: 0 would
    // mean it was not added.
    int servicesKeyColumns = 0;
    for (const QVariantMap& column : database.runQuery("PRAGMA table_info(actions)").rows)
        servicesKeyColumns += column.value("name").toString() == "services_key";
    EXPECT_EQ(servicesKeyColumns, 1);

    // The stored action survives with its option values, and the new column takes a key.
    const GridActionPtr action = database.getGridActionWithId(7);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->name(), "Upload");
    EXPECT_EQ(action->extraVariables().value("server").toString(), "h");
    EXPECT_TRUE(database.updateServicesKeyForActionId(7, "U"));
    EXPECT_EQ(database.getGridActionWithId(7)->servicesKey(), "U");

    // Loading again changes nothing more.
    GridDatabase again(grid.databasePath());
    // A second object opens the file that the first has already brought to version 3. A rename
    // that ran on every load would show here, as version 2 must still say "Installed Actions".
    ASSERT_TRUE(again.loadDatabase());
    EXPECT_EQ(again.runQuery("SELECT name FROM categories WHERE id = 2").rows.value(0).value("name").toString(),
              QLatin1String(fixture.categoryNameAfter));
}

INSTANTIATE_TEST_SUITE_P(Versions,
                         GridDatabaseMigration,
                         ::testing::Values(MigrationCase {1, "Installed Actions", false, "Actions"},
                                           MigrationCase {2, "Installed Actions", false, "Installed Actions"},
                                           MigrationCase {3, "Installed Actions", true, "Installed Actions"},
                                           MigrationCase {4, "Actions", true, "Actions"}),
                         [](const auto& info) { return "Version" + std::to_string(info.param.version); });

// With no file present, loading must supply one that already has version 3, two categories and no
// actions.
TEST(GridDatabaseFirstLaunch, CopiesTheInitialDatabaseWritableByTheUserAlone)
{
    GridTestHome grid(false);
    GridDatabase& database = grid.database();
    // Shows that the home starts empty; otherwise the later checks could pass on a file that was
    // there before.
    ASSERT_FALSE(database.dbExists());

    ASSERT_TRUE(database.loadDatabase());

    EXPECT_TRUE(database.dbExists());
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(grid.databasePath()).constData(), &status), 0);
    // The mask drops the file type bits that st_mode also holds. 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(database.runQuery("PRAGMA user_version").rows.value(0).value("user_version").toInt(), 3);
    const QueryResult categories = database.getCategories();
    ASSERT_TRUE(categories.ok());
    ASSERT_EQ(categories.rows.size(), 2);
    EXPECT_EQ(categories.rows.at(0).value("id").toLongLong(), 1);
    EXPECT_EQ(categories.rows.at(1).value("name").toString(), "Actions");
    EXPECT_FALSE(GridDatabase::categoriesShowDamage(categories));
    EXPECT_TRUE(database.getAllActions().isEmpty());
}

} // namespace
