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
    // What the request brought (files or text), read while activatedViaServices(): only the icons
    // that can take it are enabled and labelled, and a click or a services key runs the chosen item
    // on it.
    virtual DragPasteboard pasteboard() const = 0;
    // The grid closed: a Services request is over.
    virtual void activationCompleted() = 0;
};
