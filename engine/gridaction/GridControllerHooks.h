#pragma once

#include <QtGlobal>

#include <functional>

// What the engine asks of the grid and the Drop Bar, which sit above it: the grid controller and the
// Drop Bar fill these at start-up. Until a hook is set, asking for it does nothing.
class GridControllerHooks
{
public:
    static GridControllerHooks& shared();

    std::function<void()> prepareGrid;
    std::function<void()> saveGridActionPositions;
    std::function<void()> updateLayersDisabledAndUtilities;
    // Removes the Drop Bar stack of that id together with its temporary files.
    std::function<void(qint64 stackId)> removeDropbarStack;

    void callPrepareGrid() const;
    // Rebuilds the grid on the next turn of the event loop, once the caller's work is done.
    void callPrepareGridLater() const;
    void callSaveGridActionPositions() const;
    void callUpdateLayersDisabledAndUtilities() const;
    void callRemoveDropbarStack(qint64 stackId) const;
};
