/*
 * Connects the engine's Drop Bar hooks to the shared controller, then has the controller clean up
 * files left from earlier. The hooks forward their arguments to the controller; the one for a drop
 * and the one for the last dragged id also hand its answer back to the engine. They are set before
 * the cleanup begins.
 */
#include "DropbarStartup.h"

#include "engine/EngineHooks.h"
#include "engine/dropbar/DropbarDrop.h"
#include "grid/dropbar/DropbarController.h"

namespace DropbarStartup {

void applicationDidFinishLaunching()
{
    // The hooks look the controller up when called, so a controller replaced later is the one used.
    EngineHooks::Dropbar& hooks = EngineHooks::shared().dropbar;
    hooks.addDropbarFilePaths.set(
        [](const QStringList& paths) { DropbarController::sharedDropbarController().addFilePaths(paths); });
    hooks.removeDropbarStack.set(
        [](qint64 stackId) { DropbarController::sharedDropbarController().removeItems(stackId, true); });
    hooks.addItemsFromDraggingSender.set([](const DropbarDrop& drop) {
        DropbarController& dropbar = DropbarController::sharedDropbarController();
        // Both flags are written before the drop is added, so that the controller handles it with
        // this drop's state and not with what an earlier one left.
        dropbar.dragState().fromWithinQuillbin = drop.lastDragFromWithinQuillbin;
        dropbar.dragState().delayPrepareGridTillGridClose = drop.delayPrepareGridTillGridClose;
        return dropbar.addItemsFromDraggingSender(drop.pasteboard, drop.dropBarId);
    });
    hooks.lastDropbarIdDraggedFrom.set(
        [] { return DropbarController::sharedDropbarController().dragState().lastDropbarIdDraggedFrom; });
    hooks.openItem.set([](qint64 id) { DropbarController::sharedDropbarController().openItem(id); });
    hooks.insertDropbarTextIntoFrontmostApp.set(
        [](qint64 id) { DropbarController::sharedDropbarController().insertDropbarTextIntoFrontmostApp(id); });

    DropbarController& dropbar = DropbarController::sharedDropbarController();
    dropbar.removeDropbarPromisedFilesDirs();
    dropbar.removeDropbarSavedTextFiles();
    dropbar.removeOrphanedThumbnails();
}

} // namespace DropbarStartup
