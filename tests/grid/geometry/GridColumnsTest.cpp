/*
 * Checks the column counts of the main and pinned grids by walking the item counts 0 to 60 through
 * one table of ranges, then trying 100, far past its end.
 */
#include "grid/geometry/GridColumns.h"

#include <gtest/gtest.h>

namespace {

// Both ends are inclusive: {5, 8, 5, 4} stands for four counts.
struct ColumnRange
{
    qsizetype first;
    qsizetype last;
    int mainColumns;
    int pinnedColumns;
};

// Both tables by count, the counts above the table included.
const ColumnRange kRanges[] = {
    {0, 0, 3, 1},   {1, 1, 3, 1},   {2, 2, 3, 2},   {3, 3, 3, 3},   {4, 4, 4, 4},     {5, 8, 5, 4},     {9, 10, 5, 5},
    {11, 18, 6, 6}, {19, 28, 7, 7}, {29, 40, 8, 8}, {41, 45, 9, 9}, {46, 50, 10, 10}, {51, 60, 10, 10},
};

TEST(GridColumnsTest, bothTablesOverZeroToSixtyItems)
{
    qsizetype covered = 0;
    for (const ColumnRange& range : kRanges) {
        for (qsizetype count = range.first; count <= range.last; ++count, ++covered) {
            EXPECT_EQ(GridColumns::numCols(count), range.mainColumns) << count << " items";
            EXPECT_EQ(GridColumns::numColsForDropBarSecondaryGrid(count), range.pinnedColumns) << count << " stacks";
        }
    }
    // 0 to 60 makes 61 counts, so a range dropped from the table shows up here.
    EXPECT_EQ(covered, 61);
}

TEST(GridColumnsTest, aHundredItemsAskForTenColumns)
{
    EXPECT_EQ(GridColumns::numCols(100), 10);
    EXPECT_EQ(GridColumns::numColsForDropBarSecondaryGrid(100), 10);
}

} // namespace
