#include "GridColumns.h"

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

constexpr std::array<int, kLargestCount + 1> kPinnedColumns {
    1,  1,  2,  3,  4,  4, 4, 4, 4, 5, 5, // 0 - 10
    6,  6,  6,  6,  6,  6, 6, 6, // 11 - 18
    7,  7,  7,  7,  7,  7, 7, 7, 7, 7, // 19 - 28
    8,  8,  8,  8,  8,  8, 8, 8, 8, 8, 8, 8, // 29 - 40
    9,  9,  9,  9,  9, // 41 - 45
    10, 10, 10, 10, 10, // 46 - 50
};

int lookUp(const std::array<int, kLargestCount + 1>& table, qsizetype count)
{
    if (count > kLargestCount)
        return kColumnsAboveTable;
    return table[static_cast<size_t>(std::max<qsizetype>(count, 0))];
}

} // namespace

int GridColumns::numCols(qsizetype itemCount)
{
    return lookUp(kMainColumns, itemCount);
}

int GridColumns::numColsForDropBarSecondaryGrid(qsizetype stackCount)
{
    return lookUp(kPinnedColumns, stackCount);
}
