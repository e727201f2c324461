#include "GridTestHome.h"
#include "engine/EngineHooks.h"
#include "engine/database/GridDatabase.h"

#include <gtest/gtest.h>

namespace {

qint64 actionCount(GridDatabase& database)
{
    return database.runQuery("SELECT COUNT(*) AS n FROM actions").rows.value(0).value("n").toLongLong();
}

} // namespace

// A database made new waits for its first-launch grid until that is stored, whole and only once.
TEST(FirstLaunchPending, ANewDatabaseGetsItsFirstLaunchGridOnce)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    int fillings = 0;
    EngineHooks::shared().launch.createFirstLaunchActions.set([&] {
        ++fillings;
        ASSERT_TRUE(database.addAction(GridTestHome::actionDict("First", "Echo", 0), {}));
        ASSERT_TRUE(database.addAction(GridTestHome::actionDict("Second", "Echo", 1), {}));
    });
    ASSERT_TRUE(database.isFirstLaunchPending());

    EXPECT_TRUE(database.completeFirstLaunch(GridDatabase::FirstLaunchWork::AddGridActions));
    EXPECT_TRUE(database.completeFirstLaunch(GridDatabase::FirstLaunchWork::AddGridActions));

    EXPECT_EQ(fillings, 1);
    EXPECT_EQ(actionCount(database), 2);
    GridDatabase reopened(grid.databasePath());
    ASSERT_TRUE(reopened.loadDatabase());
    EXPECT_FALSE(reopened.isFirstLaunchPending());
    EXPECT_EQ(actionCount(reopened), 2);
}

// A user whose grid came from an earlier installation gets no default grid, and no later start does.
TEST(FirstLaunchPending, CompletingWithoutWorkAddsNothing)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    int fillings = 0;
    EngineHooks::shared().launch.createFirstLaunchActions.set([&] { ++fillings; });

    EXPECT_TRUE(database.completeFirstLaunch(GridDatabase::FirstLaunchWork::None));

    EXPECT_FALSE(database.isFirstLaunchPending());
    EXPECT_TRUE(database.completeFirstLaunch(GridDatabase::FirstLaunchWork::AddGridActions));
    EXPECT_EQ(fillings, 0);
    EXPECT_EQ(actionCount(database), 0);
}
