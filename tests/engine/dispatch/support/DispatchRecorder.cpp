/*
 * Fills the shared engine hooks with functions that count a request or store its arguments in the
 * recorder, where a test reads them afterwards.
 */
#include "DispatchRecorder.h"

// The functions keep a pointer to this object. The member that restores the hooks is declared last
// and so destroyed first, while the counters still exist.
DispatchRecorder::DispatchRecorder()
{
    EngineHooks& hooks = EngineHooks::shared();
    hooks.grid.closeGrid.set([this] { ++gridCloses; });
    hooks.grid.showDropBarSecondaryPinned.set([this] { ++pinnedDropBarsShown; });
    hooks.editing.popupAddActionMenu.set([this] { ++addActionMenus; });
    hooks.library.addActionBundlesOrScripts.set([this](const QList<QUrl>& urls) { installs.append(urls); });
    hooks.grid.getPromisedFiles.set(
        [this](const DragPasteboard& pasteboard, EngineHooks::Grid::FilesArrived filesArrived) {
            promisedFileRequests.push_back(pasteboard);
            // Kept so that a test can choose when the files arrive.
            promisedFilesArrived = std::move(filesArrived);
        });

    EngineHooks::Dropbar& dropbar = hooks.dropbar;
    dropbar.addItemsFromDraggingSender.set([this](const DropbarDrop& drop) {
        dropbarDrops.push_back(drop);
        return dropbarAddsSomething;
    });
    dropbar.openItem.set([this](qint64 id) { openedStacks.append(id); });
    dropbar.insertDropbarTextIntoFrontmostApp.set([this](qint64 id) { typedStacks.append(id); });
    dropbar.lastDropbarIdDraggedFrom.set([this] { return lastDropbarIdDraggedFrom; });
}
