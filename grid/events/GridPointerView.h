#pragma once

#include <QObject>
#include <QPointF>

class GridWindow;
class Layer;
class ManagingGridController;

// What the parts that follow the pointer over one grid (its icon reorder, the Drop Bar's hover, press
// and stack drag) ask of that grid's events view. EventsView is the one implementation; the main grid
// and the pinned Drop Bar grid each have one. Main thread only.
class GridPointerView : public QObject
{
public:
    using QObject::QObject;

    // The item under a point of the grid's view: an icon for its label and badges, a button, or the
    // plain layer there (empty space); null outside every layer.
    virtual Layer* getActiveLayer(const QPointF& viewPoint) const = 0;
    virtual GridWindow* window() const = 0;
    // The controller of the grid this view belongs to.
    virtual ManagingGridController& controller() = 0;
    // A drag is over the grid and no item takes it.
    virtual bool unHandledEventsViewDragInProgress() const = 0;
    // A drag began: the press that started it no longer enters edit mode.
    virtual void setCancelEnterGridEditMode(bool cancel) = 0;

    // A stack dragged out of the Drop Bar section also reorders that section while it is over it:
    // true when the reorder takes part in the drag.
    virtual bool dropbarDragWillBegin(const QPointF& viewPoint) = 0;
    virtual void dropbarDragEnded(Qt::DropAction result) = 0;
    // The drag that just ended was used to reorder the section.
    virtual bool dragSessionUsedForReorder() const = 0;
};
