#include "TaskHooks.h"

TaskHooks& TaskHooks::shared()
{
    static TaskHooks hooks;
    return hooks;
}

void TaskHooks::callShowEditWindowForAction(const GridActionPtr& gridAction) const
{
    if (showEditWindowForAction)
        showEditWindowForAction(gridAction);
}

void TaskHooks::callCheckForUpdatesToResolveConsoleError(const ActionFilePtr& actionFile) const
{
    if (checkForUpdatesToResolveConsoleError)
        checkForUpdatesToResolveConsoleError(actionFile);
}

void TaskHooks::callAddDropbarFilePaths(const QStringList& paths) const
{
    if (addDropbarFilePaths)
        addDropbarFilePaths(paths);
}
