/*
 * Forwards requests to callbacks held in one shared object, testing each std::function first,
 * since calling an empty one throws std::bad_function_call.
 */
#include "GridControllerHooks.h"

#include <QTimer>

GridControllerHooks& GridControllerHooks::shared()
{
    static GridControllerHooks hooks;
    return hooks;
}

void GridControllerHooks::callPrepareGrid() const
{
    if (prepareGrid)
        prepareGrid();
}

void GridControllerHooks::callPrepareGridLater() const
{
    // The hook is looked up when the timer fires, so one set in the meantime is still called.
    QTimer::singleShot(0, [] { GridControllerHooks::shared().callPrepareGrid(); });
}

void GridControllerHooks::callSaveGridActionPositions() const
{
    if (saveGridActionPositions)
        saveGridActionPositions();
}

void GridControllerHooks::callUpdateLayersDisabledAndUtilities() const
{
    if (updateLayersDisabledAndUtilities)
        updateLayersDisabledAndUtilities();
}

void GridControllerHooks::callRemoveDropbarStack(qint64 stackId) const
{
    if (removeDropbarStack)
        removeDropbarStack(stackId);
}
