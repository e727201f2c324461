/*
 * Does the arithmetic behind the grid-size slider and its badge.
 */
#include "GridSizeRange.h"

#include <algorithm>
#include <cmath>

namespace GridSizeRange {

double clamped(double gridSize, int minGridSize)
{
    if (gridSize <= minGridSize)
        gridSize = minGridSize;
    return std::min(gridSize, double(kMaximumGridSize));
}

int percentage(double gridSize, int minGridSize)
{
    const double span = kMaximumGridSize - minGridSize;
    // With a smallest size of 50, a size of 75 is 25 of a span of 100, so 25 percent. An empty
    // span counts as 100 instead of dividing by zero.
    const double value = span > 0 ? (gridSize - minGridSize) / span * 100.0 : 100.0;
    return std::max(int(std::lround(value)), 1);
}

QString badgeText(double gridSize, int minGridSize)
{
    return QStringLiteral("%1%").arg(percentage(gridSize, minGridSize));
}

} // namespace GridSizeRange
