#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

// One icon's place in the grid layer, with the marks the drag reorder reads.
struct IconPlacement
{
    QRectF frame;
    bool firstCol = false;
    bool lastCol = false;

    bool operator==(const IconPlacement&) const = default;
};

// Places the icons of a grid one after the other, section after section, as the layout walks them
// (the first row of a section under its divider or under the grid layer's top, later rows under the
// row above). Frames are in the grid layer's own coordinates: origin bottom-left, y up, the layer
// being gridLayerSize; with a layer of numCols x (iconSize + 15) by numRows x (iconSize + 40) every
// icon is iconSize square, 15 points apart in a row and 40 points apart between rows. A reorder pass
// walks a fresh placer over the same sections.
class GridItemPlacer
{
public:
    explicit GridItemPlacer(const QSizeF& gridLayerSize);

    // The columns and rows the next icons are placed with; the layout changes them when the
    // special-actions section is placed with the whole grid's shape.
    void setShape(int numCols, int numRows);
    // The next icon of the current section; divider: the frame of the section's divider, none for
    // the Drop Bar section. The icon that fills a row starts the next row.
    IconPlacement placeItem(const std::optional<QRectF>& divider);
    // Ends the current section: the next icon starts a new row as the first row of its section.
    void endSection();

    // Icons placed in the current row so far, a just-filled row counting whole: after endSection(),
    // the length of the last row of the section just ended.
    int numAddedBeforeCategoryChange() const { return m_numAddedBeforeCategoryChange; }

private:
    QSizeF m_gridLayerSize;
    int m_numCols = 0;
    int m_numRows = 0;
    int m_numColsFilled = 0;
    int m_numRowsFilled = 0;
    int m_numAddedBeforeCategoryChange = 0;
    QRectF m_previousRowFrame;
};
