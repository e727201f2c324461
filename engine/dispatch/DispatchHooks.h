#pragma once

#include "engine/dispatch/DragPasteboard.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

// What the drop and click handling and the built-in action runner ask of parts of the application
// that sit above the engine: the grid controller, the add-on installer and the grid's file-promise
// receiver fill these at start-up. Until a hook is set, calling it does nothing.
class DispatchHooks
{
public:
    using FilesArrived = std::function<void(const QStringList& paths)>;

    static DispatchHooks& shared();

    // Closes the main grid.
    std::function<void()> closeGrid;
    // Shows the Drop Bar in its own pinned window.
    std::function<void()> showDropBarSecondaryPinned;
    // Pops up the menu of actions to add, under the Add to Grid item.
    std::function<void()> popupAddActionMenu;
    // Installs the action bundles (".qbbundle", a folder or zipped) and single scripts (".quillbin")
    // among the URLs, one after another, and ignores the rest.
    std::function<void(const QList<QUrl>& urls)> addActionBundlesOrScripts;
    // Receives the files a drop only promises (PasteboardTypes::promisedFileTypes()) into a folder of
    // their own, then calls back on the main thread with their paths.
    std::function<void(const DragPasteboard& pasteboard, FilesArrived filesArrived)> getPromisedFiles;

    void callCloseGrid() const;
    void callShowDropBarSecondaryPinned() const;
    void callPopupAddActionMenu() const;
    void callAddActionBundlesOrScripts(const QList<QUrl>& urls) const;
    void callGetPromisedFiles(const DragPasteboard& pasteboard, FilesArrived filesArrived) const;
};
