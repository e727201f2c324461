#pragma once

#include "engine/dispatch/DragPasteboard.h"

#include <QStringList>

class GridAction;
class QDropEvent;

// Whether a grid item takes what hovers over it: the grid highlights the item and offers it the
// drop when it does, and draws items that take nothing of the current drag as disabled. Every answer
// is a pure decision on the pasteboard's types, the item and its catalogue entry (and, for the Add to
// Grid item, the files named), so the grid may ask as often as the pointer moves.
class DragAcceptance
{
public:
    // What counts as files: what the file-promise receiver can read, and local files.
    static QStringList validFileDragTypes();
    static QStringList validTextDragTypes();

    // For a drag under way: it comes from inside the application when it has a source here.
    static bool canHandleDragForAction(const GridAction& action, const QDropEvent& event);
    static bool
    canHandleDragForAction(const GridAction& action, const DragPasteboard& pasteboard, bool fromWithinQuillbin);
    // A folder, a desktop entry, an action bundle or a single-script action among the files.
    static bool addToGridCanHandlePasteboard(const DragPasteboard& pasteboard);
    static bool canHandleFileDragWithTypes(const QStringList& types, const GridAction& action);
    static bool canHandleTextDragWithTypes(const QStringList& types, const GridAction& action);
    // A Run AppleScript item set up to take dropped files.
    static bool isRunAppleScriptWithDragHandling(const GridAction& action);
    // Clicks are offered to every item; one that cannot run opens its configuration instead.
    static bool canHandleClickForAction(const GridAction& action);
    static bool isRunAppleScriptWithClickHandling(const GridAction& action);

    // True when at least one of the types is in the list.
    static bool typesMeet(const QStringList& types, const QStringList& list);
};
