#pragma once

#include "engine/dispatch/DragPasteboard.h"

#include <QtGlobal>

// One drop on the Drop Bar item (a new stack) or on a stack (added to it), as the drop handling hands
// it to the Drop Bar.
struct DropbarDrop
{
    DragPasteboard pasteboard;
    qint64 dropBarId = 0;
    // The drag began inside the application (a stack dragged out of the grid).
    bool lastDragFromWithinQuillbin = false;
    // The grid closes after this drop, so it is rebuilt once it has closed rather than at once.
    bool delayPrepareGridTillGridClose = false;
};
