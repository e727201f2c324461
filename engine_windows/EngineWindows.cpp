/*
 * Installs the rename window's opener in the shared engine hooks when constructed and empties that
 * hook when destroyed.
 */
#include "EngineWindows.h"

#include "engine/EngineHooks.h"
#include "engine_windows/dispatch/RenameDialogWindow.h"

EngineWindows::EngineWindows()
{
    EngineHooks::shared().windows.openRenameWindow.set(&RenameDialogWindow::open);
}

EngineWindows::~EngineWindows()
{
    EngineHooks::shared().windows.openRenameWindow.set({});
}
