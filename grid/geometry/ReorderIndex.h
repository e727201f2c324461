#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// The new place of an icon dragged through its section.
namespace ReorderIndex {

// A press on an icon becomes a reorder drag once the pointer has moved 10 points from it.
bool startsReorder(const QPointF& pressLocation, const QPointF& location);

struct Candidate
{
    // The icon's frame; all frames and the drag picture in one space (the rule is the same whether y
    // grows up or down).
    QRectF frame;
    bool firstCol = false;
    bool lastCol = false;
};

// The index the dragged icon moves to, or -1. layers: the section's icons in display order;
// draggedIndex: the dragged icon's index among them; dragPictureFrame: the floating picture's frame;
// eventsViewRightEdge: the right edge of the grid's events view.
int newIndex(const QList<Candidate>& layers,
             qsizetype draggedIndex,
             const QRectF& dragPictureFrame,
             qreal eventsViewRightEdge);

// Whether a found index may be applied: in the Drop Bar section (category 3) the "Add to Grid" and
// Drop Bar items stay first (the pinned grid has only the Drop Bar item).
bool isAllowed(int index, int category, bool isSecondaryGrid);

} // namespace ReorderIndex
