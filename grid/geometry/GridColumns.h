#pragma once

#include <QtGlobal>

// How many columns a grid has for a number of items: a table over 0 to 50 items, 10 columns above.
namespace GridColumns {

// The main grid, by the item count of its largest section.
int numCols(qsizetype itemCount);
// The pinned Drop Bar grid, by its number of Drop Bar items (the Drop Bar item included).
int numColsForDropBarSecondaryGrid(qsizetype stackCount);

} // namespace GridColumns
