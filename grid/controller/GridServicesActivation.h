#pragma once

#include "engine/dispatch/DragPasteboard.h"

// What the grid needs of the application's Services provider, which lives in the shell above it:
// whether the grid was opened for another application's selection, what that selection is, and a
// way to end that when the grid closes.
class GridServicesActivation
{
public:
    virtual ~GridServicesActivation() = default;

    virtual bool activatedViaServices() const = 0;
    // The selection a click or a services key runs the chosen item on while activatedViaServices().
    virtual DragPasteboard pasteboard() const = 0;
    // The grid closed: a Services request is over.
    virtual void activationCompleted() = 0;
};
