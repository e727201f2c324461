#pragma once

#include "engine/dispatch/DragPasteboard.h"

// What the grid needs of the application's Services provider, which lives in the shell above it:
// whether the grid was opened for another application's selection, and a way to end that when the
// grid closes.
class GridServicesActivation
{
public:
    virtual ~GridServicesActivation() = default;

    virtual bool activatedViaServices() const = 0;
    // What the request brought (files or text), read while activatedViaServices(): only the icons
    // that can take it are enabled and labelled. An empty pasteboard, which nothing takes, unless the
    // provider says otherwise.
    virtual DragPasteboard servicesPasteboard() const { return {}; }
    // The grid closed: a Services request is over.
    virtual void activationCompleted() = 0;
};
