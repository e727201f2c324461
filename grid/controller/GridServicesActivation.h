#pragma once

// What the grid needs of the application's Services provider, which lives in the shell above it:
// whether the grid was opened for another application's selection, and a way to end that when the
// grid closes.
class GridServicesActivation
{
public:
    virtual ~GridServicesActivation() = default;

    virtual bool activatedViaServices() const = 0;
    // The grid closed: a Services request is over.
    virtual void activationCompleted() = 0;
};
