#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class DropbarStore;
class GridPointerView;
class HighlightLayer;
class IconLayer;
class Layer;

// What the pointer does over the Drop Bar's stacks in a grid: a hovered stack shows its highlight
// plate and becomes the stack the Drop Bar's commands act on, a pressed one too. It remembers the
// grid the pointer was last over, so that a key or a refresh without an event finds the stack under
// the pointer there. Points are in the grid view's coordinates. Main thread only.
class DropbarPointerTracker
{
public:
    explicit DropbarPointerTracker(DropbarStore& store);

    // While the preview's window shows, the stack it shows stays the current one.
    void setPreviewWindow(const QWidget* window) { m_previewWindow = window; }

    void mouseMoved(GridPointerView& view, const QPointF& point);
    // The pointer where it is now, over the last grid it was over.
    void mouseMoved();
    void mouseDown(GridPointerView& view, const QPointF& point);
    // Makes the stack under the pointer current; with none, forgets the current one (unless the
    // preview shows or a stack is being dragged).
    void setCurrentHoveredItem();
    // Hides the hovered stack's highlight.
    void clearDropbarSelection();

    GridPointerView* eventsView() const;
    void setEventsView(GridPointerView& view);
    // The icon of the current stack, or of the Drop Bar item when that was pressed.
    IconLayer* actionLayer() const;
    void setActionLayer(IconLayer* layer);
    QPointF mouseDownPoint() const { return m_mouseDownPoint; }
    // The pointer was last over the pinned Drop Bar grid.
    bool isPinnedGrid() const;

private:
    // The stack's icon when the layer is one; with the Drop Bar item, that item's too.
    static IconLayer* stackLayer(Layer* layer, bool withDropBarItem);
    QPointF pointerInView() const;
    bool isPreviewVisible() const;

    DropbarStore& m_store;
    QPointer<const QWidget> m_previewWindow;
    QPointer<GridPointerView> m_eventsView;
    QPointer<IconLayer> m_actionLayer;
    QPointer<HighlightLayer> m_lastActiveHighlightLayer;
    QPointF m_mouseDownPoint;
};
