/*
 * Relays requests to functions held in one shared object; each is tested first, since calling an
 * empty std::function throws.
 */
#include "DispatchHooks.h"

DispatchHooks& DispatchHooks::shared()
{
    static DispatchHooks hooks;
    return hooks;
}

void DispatchHooks::callCloseGrid() const
{
    if (closeGrid)
        closeGrid();
}

void DispatchHooks::callShowDropBarSecondaryPinned() const
{
    if (showDropBarSecondaryPinned)
        showDropBarSecondaryPinned();
}

void DispatchHooks::callPopupAddActionMenu() const
{
    if (popupAddActionMenu)
        popupAddActionMenu();
}

void DispatchHooks::callAddActionBundlesOrScripts(const QList<QUrl>& urls) const
{
    if (addActionBundlesOrScripts)
        addActionBundlesOrScripts(urls);
}

void DispatchHooks::callGetPromisedFiles(const DragPasteboard& pasteboard, FilesArrived filesArrived) const
{
    // With no hook set, filesArrived is never called, so a caller must not depend on it to finish
    // its work.
    if (getPromisedFiles)
        getPromisedFiles(pasteboard, std::move(filesArrived));
}
