/*
 * Walks a grid left to right, row by row, turning counters of filled columns and rows into icon
 * frames. setShape() must come before placeItem(), which divides by the column count, initially 0.
 * endSection() clears the counters, so the next icon hangs from its divider or the layer's top
 * again.
 */
#include "GridItemPlacer.h"

#include "grid/geometry/GridMetrics.h"

namespace {

constexpr qreal kFirstRowGap = 30;

} // namespace

GridItemPlacer::GridItemPlacer(const QSizeF& gridLayerSize)
    : m_gridLayerSize(gridLayerSize)
{
}

void GridItemPlacer::setShape(int numCols, int numRows)
{
    m_numCols = numCols;
    m_numRows = numRows;
}

IconPlacement GridItemPlacer::placeItem(const std::optional<QRectF>& divider)
{
    // A layer 300 wide in 4 columns gives icons 60 wide, at x 0, 75, 150 and 225.
    const qreal width = m_gridLayerSize.width() / m_numCols - GridMetrics::kColumnGap;
    const qreal height = m_numRows > 0 ? m_gridLayerSize.height() / m_numRows - GridMetrics::kRowGap : 0;
    const qreal minX = m_gridLayerSize.width()
        * static_cast<qreal>(static_cast<float>(m_numColsFilled) / static_cast<float>(m_numCols));
    qreal maxY;
    if (m_numRowsFilled > 0)
        maxY = m_previousRowFrame.y() - GridMetrics::kRowGap;
    else if (divider)
        maxY = divider->y() - kFirstRowGap;
    else
        maxY = m_gridLayerSize.height() - kFirstRowGap;

    IconPlacement placement {QRectF(minX, maxY - height, width, height), m_numColsFilled == 0,
                             m_numColsFilled == m_numCols - 1};
    ++m_numColsFilled;
    // Taken before the wrap below zeroes the column count.
    m_numAddedBeforeCategoryChange = m_numColsFilled;
    if (m_numColsFilled == m_numCols) {
        m_previousRowFrame = placement.frame;
        ++m_numRowsFilled;
        m_numColsFilled = 0;
    }
    return placement;
}

void GridItemPlacer::endSection()
{
    m_numColsFilled = 0;
    m_numRowsFilled = 0;
}
