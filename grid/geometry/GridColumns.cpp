#include "GridColumns.h"

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype kLargestCount = 50;
constexpr int kColumnsAboveTable = 10;

// Indexed by the count, 0 to 50.
constexpr std::array<int, kLargestCount + 1> kMainColumns {
    3,  3,  3,  3,  4,  5, 5, 5, 5, 5, 5, // 0 - 10
    6,  6,  6,  6,  6,  6, 6, 6, // 11 - 18
    7,  7,  7,  7,  7,  7, 7, 7, 7, 7, // 19 - 28
    8,  8,  8,  8,  8,  8, 8, 8, 8, 8, 8, 8, // 29 - 40
    9,  9,  9,  9,  9, // 41 - 45
    10, 10, 10, 10, 10, // 46 - 50
};

// The pinned grid starts narrower, a column per stack up to four; from 9 stacks on it follows the
// main grid's table.
constexpr std::array<int, 9> kPinnedColumnsOfFewStacks {1, 1, 2, 3, 4, 4, 4, 4, 4};

} // namespace

int GridColumns::numCols(qsizetype itemCount)
{
    if (itemCount > kLargestCount)
        return kColumnsAboveTable;
    return kMainColumns[static_cast<size_t>(std::max<qsizetype>(itemCount, 0))];
}

int GridColumns::numColsForDropBarSecondaryGrid(qsizetype stackCount)
{
    if (stackCount < static_cast<qsizetype>(kPinnedColumnsOfFewStacks.size()))
        return kPinnedColumnsOfFewStacks[static_cast<size_t>(std::max<qsizetype>(stackCount, 0))];
    return numCols(stackCount);
}
