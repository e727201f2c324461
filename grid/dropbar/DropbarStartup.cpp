#include "DropbarStartup.h"

#include "engine/dropbar/DropbarHooks.h"
#include "engine/gridaction/GridControllerHooks.h"
#include "engine/task/TaskHooks.h"
#include "grid/dropbar/DropbarController.h"

namespace DropbarStartup {

void applicationDidFinishLaunching()
{
    // The hooks look the controller up when called, so a controller replaced later is the one used.
    TaskHooks::shared().addDropbarFilePaths = [](const QStringList& paths) {
        DropbarController::sharedDropbarController().addFilePaths(paths);
    };
    GridControllerHooks::shared().removeDropbarStack = [](qint64 stackId) {
        DropbarController::sharedDropbarController().removeItems(stackId, true);
    };
    DropbarHooks& dropbarHooks = DropbarHooks::shared();
    dropbarHooks.addItemsFromDraggingSender = [](const DropbarHooks::Drop& drop) {
        DropbarController& dropbar = DropbarController::sharedDropbarController();
        dropbar.setLastDragFromWithinQuillbin(drop.lastDragFromWithinQuillbin);
        dropbar.setDelayPrepareGridTillGridClose(drop.delayPrepareGridTillGridClose);
        return dropbar.addItemsFromDraggingSender(drop.pasteboard, drop.dropBarId);
    };
    dropbarHooks.lastDropbarIdDraggedFrom = [] {
        return DropbarController::sharedDropbarController().lastDropbarIdDraggedFrom();
    };

    DropbarController& dropbar = DropbarController::sharedDropbarController();
    dropbar.removeDropbarPromisedFilesDirs();
    dropbar.removeDropbarSavedTextFiles();
    dropbar.removeOrphanedThumbnails();
}

} // namespace DropbarStartup
