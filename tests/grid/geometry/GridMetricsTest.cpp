/*
 * Checks the arithmetic that ties icon size, columns, rows and tasks to the window's width and
 * height. Both are tested forwards and backwards, so a changed margin has to change in both
 * directions. Fitting to a screen must agree with the same sums, and the height takes its task and
 * divider amounts as ready-made inputs.
 */
#include "grid/geometry/GridMetrics.h"

#include "engine/task/TaskStatusController.h"

#include <gtest/gtest.h>

namespace {

TEST(GridMetricsTest, theNarrowestGridGivesTheSmallestIconSize)
{
    const struct
    {
        int numCols;
        int iconSize;
    } cases[] = {{3, 90}, {4, 63}, {5, 48}};
    for (const auto& row : cases) {
        // Fractions are cut off: four columns give (370 - 55) / 4 - 15 = 63.75, so 63.
        EXPECT_EQ(GridMetrics::iconSizeForGridWidth(370, row.numCols), row.iconSize) << row.numCols << " columns";
        EXPECT_EQ(GridMetrics::minGridIconSize(row.numCols), row.iconSize) << row.numCols << " columns";
    }
    // Without columns there is nothing to divide by, and the result is 0.
    EXPECT_EQ(GridMetrics::iconSizeForGridWidth(370, 0), 0);
}

TEST(GridMetricsTest, widthIsSideMarginsAndOneIconWithItsGapPerColumn)
{
    for (int numCols : {1, 3, 7, 10}) {
        for (int iconSize : {32, 64, 90, 128}) {
            EXPECT_EQ(GridMetrics::gridWidth(iconSize, numCols), 55 + (iconSize + 15) * numCols);
            EXPECT_EQ(GridMetrics::iconSizeForGridWidth(GridMetrics::gridWidth(iconSize, numCols), numCols), iconSize);
        }
    }
}

TEST(GridMetricsTest, everySectionWrapsAtTheLargestSectionsColumns)
{
    const struct
    {
        const char* name;
        qsizetype specialItems;
        QList<qsizetype> categories;
        GridShape shape;
    } cases[] = {
        {"only the Drop Bar section", 3, {0, 0}, {3, 1, 0}},
        {"section collapsed, nothing else", 0, {}, {3, 0, 0}},
        {"first category empty", 3, {0, 4}, {4, 2, 1}},
        {"two categories", 4, {7, 12}, {6, 1 + 2 + 2, 2}},
        {"a category of 51 asks for 10 columns", 2, {51}, {10, 1 + 6, 1}},
    };
    // The largest section sets the columns for all: 12 items ask for 6, so sections of 7 and 12
    // take 2 rows each. An empty category adds no row and isn't counted in the shape's third
    // number.
    for (const auto& row : cases)
        EXPECT_EQ(GridMetrics::mainGridShape(row.specialItems, row.categories), row.shape) << row.name;
}

TEST(GridMetricsTest, pinnedGridShapeFollowsItsOwnTable)
{
    EXPECT_EQ(GridMetrics::pinnedGridShape(1), (GridShape {1, 1, 0}));
    EXPECT_EQ(GridMetrics::pinnedGridShape(5), (GridShape {4, 2, 0}));
    // An empty pinned grid has no row but still one column.
    EXPECT_EQ(GridMetrics::pinnedGridShape(0), (GridShape {1, 0, 0}));
}

TEST(GridMetricsTest, taskAreaIsARowPerTaskAndItsPadding)
{
    const struct
    {
        qsizetype numTasks;
        int areaHeight;
    } cases[] = {{0, 0}, {1, 55 + 35}, {3, 3 * 55 + 35}};
    for (const auto& row : cases) {
        const int rows = GridMetrics::progressAreaHeight(row.numTasks);
        EXPECT_EQ(rows, static_cast<int>(TaskStatusController::kRowHeight * row.numTasks));
        // The 35 points of padding come only with tasks: none gives 0, not 35.
        EXPECT_EQ(GridMetrics::taskAreaHeight(rows), row.areaHeight) << row.numTasks << " tasks";
    }
}

TEST(GridMetricsTest, heightOfMainAndPinnedGrids)
{
    using Input = GridMetrics::HeightInput;
    const struct
    {
        const char* name;
        Input input;
        int height;
    } cases[] = {
        {"two rows, no tasks", {false, 64, 2, 0, 0, 10, 0}, 77 + 2 * 104 + 10},
        {"two rows, one task", {false, 64, 2, 55, 1, 10, 0}, 55 + 112 + 2 * 104 + 10},
        {"no rows", {false, 64, 0, 0, 0, -5, 0}, 77 - 5 + 15},
        {"pinned, tasks ignored", {true, 64, 1, 55, 2, 20, 4}, 77 + 104 + 20 + 4 - 28},
    };
    // A task adds its 55-point row and the padding, 77 + 35 = 112. The pinned grid leaves tasks
    // out and takes 28 off, and a grid without rows gets 15 points more.
    for (const auto& row : cases)
        EXPECT_EQ(GridMetrics::gridHeight(row.input), row.height) << row.name;
}

TEST(GridMetricsTest, heightReadBackwardsGivesTheIconSize)
{
    using Input = GridMetrics::HeightInput;
    const struct
    {
        const char* name;
        Input input;
        int height;
        int iconSize;
    } cases[] = {
        {"two rows, exactly", {false, 0, 2, 0, 0, 10, 0}, 77 + 2 * 104 + 10, 64},
        {"two rows, a point short", {false, 0, 2, 0, 0, 10, 0}, 77 + 2 * 104 + 10 - 1, 63},
        {"two rows, one task", {false, 0, 2, 55, 1, 10, 0}, 55 + 112 + 2 * 104 + 10, 64},
        {"pinned", {true, 0, 1, 55, 2, 20, 4}, 77 + 104 + 20 + 4 - 28, 64},
        {"shorter than the margins", {false, 0, 2, 0, 0, 10, 0}, 80, -44},
        {"no rows", {false, 0, 0, 0, 0, -5, 0}, 500, 0},
    };
    // The input's icon size is 0 because it is the result here. One point short gives (294 - 87) /
    // 2 - 40 = 63.5, cut to 63. Rounding goes down below zero too: (80 - 87) / 2 - 40 = -43.5
    // becomes -44, so a caller can get a negative size. Without rows the result is 0.
    for (const auto& row : cases)
        EXPECT_EQ(GridMetrics::iconSizeForGridHeight(row.height, row.input), row.iconSize) << row.name;
}

TEST(GridMetricsTest, iconsShrinkUntilTheWindowFitsTheScreen)
{
    // Three columns and two rows: 100 + 3 x icon wide, 167 + 2 x icon high.
    const GridMetrics::HeightInput twoRows {false, 0, 2, 0, 0, 10, 0};
    const GridMetrics::HeightInput noRows {false, 0, 0, 0, 0, 10, 0};
    const struct
    {
        const char* name;
        int requested;
        GridMetrics::HeightInput input;
        QSizeF available;
        int iconSize;
    } cases[] = {
        {"room enough", 150, twoRows, {1600, 1000}, 150},
        {"exactly enough", 150, twoRows, {550, 467}, 150},
        {"too short", 150, twoRows, {800, 300}, 66},
        {"too narrow", 150, twoRows, {300, 1000}, 66},
        {"too narrow and shorter still", 150, twoRows, {250, 250}, 41},
        {"no room at all: the smallest icons", 150, twoRows, {800, 150}, 16},
        {"already smaller than that", 12, twoRows, {800, 150}, 12},
        {"no rows: only the width counts", 150, noRows, {800, 100}, 150},
    };
    // The tighter side decides: 250 by 250 allows 150 / 3 = 50 by width but 83 / 2 = 41 by height.
    // The 16 only limits shrinking; a request of 12 stays 12 and isn't raised.
    for (const auto& row : cases)
        EXPECT_EQ(GridMetrics::iconSizeToFit(row.requested, 3, row.input, row.available), row.iconSize) << row.name;
}

TEST(GridMetricsTest, dividerMarginsDependOnRowsCategoriesAndTasks)
{
    using Input = GridMetrics::DividerMarginsInput;
    const struct
    {
        const char* name;
        Input input;
        int amount;
    } cases[] = {
        {"pinned grid", {true, {50, 25}, true, 3, 2}, 20},
        {"tasks and no rows", {false, {50, 25}, true, 0, 0}, 75 - 22},
        {"no category shown", {false, {50, 25}, false, 1, 0}, 75 - 5},
        {"categories and tasks", {false, {50, 25}, true, 2, 1}, 75 - 32},
        {"categories, no tasks", {false, {50, 25}, false, 2, 1}, 75 - 35},
    };
    // The margins are summed, 50 + 25 = 75, and a correction that depends on rows, categories and
    // tasks is taken off. The pinned grid ignores all of these and gives 20.
    for (const auto& row : cases)
        EXPECT_EQ(GridMetrics::dividersExtraHeightAmount(row.input), row.amount) << row.name;
    EXPECT_EQ(GridMetrics::secondaryGridExtraHeight(true), 4);
    EXPECT_EQ(GridMetrics::secondaryGridExtraHeight(false), 0);
}

} // namespace
