#pragma once

#include <QPointF>
#include <QString>
#include <QVariantMap>

class DropbarPointerTracker;
class DropbarStore;
class GridPointerView;
class IconLayer;
class QDrag;
class QMimeData;

// Dragging a pressed stack out of a grid, past 10 points: into another program (its files as file
// URLs, its texts as plain text; only a copy of a locked stack), onto an item of the grid, or to
// another place in the Drop Bar, since the same drag drives the grid's reorder. When another program
// took the drop, an unlocked stack leaves the Drop Bar. Main thread only.
class DropbarDragSource
{
public:
    static constexpr qreal kDragThreshold = 10;
    // Where the stack's drag image draws the icon: the image starts this far left of the stack's
    // layer, level with its top, so that the picture covers the stack it came from.
    static constexpr QPointF kDragImageOffset {7, 0};

    DropbarDragSource(DropbarStore& store, DropbarPointerTracker& pointer);

    void mouseDragged(GridPointerView& view, const QPointF& point);
    // Ends a press or a drag of a stack.
    void cleanUp();
    // The top-left corner of the stack's drag image in the grid view's coordinates.
    QPointF calculateDragImageOrigin(const GridPointerView& view, const IconLayer& layer) const;

    // What a drag of the stack carries: its files in item order (those that can still be found) and
    // its texts joined by line feeds. Null when it carries nothing.
    static QMimeData* dragData(const QVariantMap& stack);

private:
    QDrag* makeDrag(const GridPointerView& view, IconLayer& layer, QMimeData* data) const;
    // After another program took the stack, an unlocked one leaves; a drop inside the grid or a
    // reorder keeps it. The view is the one whose reorder the drag drove, if any.
    void draggingEnded(GridPointerView* reorderingView, Qt::DropAction result, const QString& uuid);

    DropbarStore& m_store;
    DropbarPointerTracker& m_pointer;
};
