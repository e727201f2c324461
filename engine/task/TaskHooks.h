#pragma once

#include "engine/catalogue/ActionFile.h"
#include "engine/gridaction/GridAction.h"

#include <QStringList>

#include <functional>

// What a script task asks of parts of the application that sit above the engine: the action
// configuration window, the add-on update check and the Drop Bar fill these at start-up. Until a hook
// is set, calling it does nothing.
class TaskHooks
{
public:
    static TaskHooks& shared();

    // Opens the grid action's configuration window (its secret could not be read).
    std::function<void(const GridActionPtr&)> showEditWindowForAction;
    // Checks quietly for a newer version of a user's action that just failed.
    std::function<void(const ActionFilePtr&)> checkForUpdatesToResolveConsoleError;
    // A new Drop Bar stack at the front holding these files.
    std::function<void(const QStringList&)> addDropbarFilePaths;

    void callShowEditWindowForAction(const GridActionPtr& gridAction) const;
    void callCheckForUpdatesToResolveConsoleError(const ActionFilePtr& actionFile) const;
    void callAddDropbarFilePaths(const QStringList& paths) const;
};
