#include "DispatchRecorder.h"

DispatchRecorder::DispatchRecorder()
{
    DispatchHooks& hooks = DispatchHooks::shared();
    hooks.closeGrid = [this] {
        ++gridCloses;
    };
    hooks.showDropBarSecondaryPinned = [this] {
        ++pinnedDropBarsShown;
    };
    hooks.popupAddActionMenu = [this] {
        ++addActionMenus;
    };
    hooks.addActionBundlesOrScripts = [this](const QList<QUrl>& urls) {
        installs.append(urls);
    };
    hooks.getPromisedFiles = [this](const DragPasteboard& pasteboard, DispatchHooks::FilesArrived filesArrived) {
        promisedFileRequests.push_back(pasteboard);
        promisedFilesArrived = std::move(filesArrived);
    };

    DropbarHooks& dropbar = DropbarHooks::shared();
    dropbar.addItemsFromDraggingSender = [this](const DropbarHooks::Drop& drop) {
        dropbarDrops.push_back(drop);
        return dropbarAddsSomething;
    };
    dropbar.openItem = [this](qint64 id) {
        openedStacks.append(id);
    };
    dropbar.insertDropbarTextIntoFrontmostApp = [this](qint64 id) {
        typedStacks.append(id);
    };
    dropbar.lastDropbarIdDraggedFrom = [this] {
        return lastDropbarIdDraggedFrom;
    };
}

DispatchRecorder::~DispatchRecorder()
{
    DispatchHooks::shared() = DispatchHooks();
    DropbarHooks::shared() = DropbarHooks();
}
