#pragma once

#include <QtGlobal>

// Where the last drag that may end on the Drop Bar came from, and what its end must do. The Drop Bar
// owns the one instance (DropbarController::dragState()); a drag out of a stack, the drop handler
// and the grid's reorder write it, and the drop that ends the drag reads it when it is asked for
// (DropbarAddQueue::resolve).
struct DropbarDragState
{
    // A stack is being dragged out of a grid.
    bool inProgress = false;
    // The drag began in one of the application's own windows.
    bool fromWithinQuillbin = false;
    // The grid is rebuilt only once it has closed after the drop.
    bool delayPrepareGridTillGridClose = false;
    // Set by every drop, so that the end of a drag inside the grid does not store a new order.
    bool noReorderingSave = false;
    // The stack the drag began on; every load forgets it.
    qint64 lastDropbarIdDraggedFrom = 0;
};
