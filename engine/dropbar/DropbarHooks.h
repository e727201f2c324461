#pragma once

#include "engine/dispatch/DragPasteboard.h"

#include <QtGlobal>

#include <functional>

// What the drop and click handling asks of the Drop Bar, which sits above the engine: the Drop Bar
// controller fills these at start-up. Until a hook is set, calling it does nothing (and an add adds
// nothing).
class DropbarHooks
{
public:
    // One drop on the Drop Bar item (a new stack) or on a stack (added to it).
    struct Drop
    {
        DragPasteboard pasteboard;
        qint64 dropBarId = 0;
        // The drag began inside the application (a stack dragged out of the grid).
        bool lastDragFromWithinQuillbin = false;
        // The grid closes after this drop, so it is rebuilt once it has closed rather than at once.
        bool delayPrepareGridTillGridClose = false;
    };

    static DropbarHooks& shared();

    // Adds the drop's files or text; true when something was added.
    std::function<bool(const Drop&)> addItemsFromDraggingSender;
    // Opens the files of the stack of that id.
    std::function<void(qint64 dropBarId)> openItem;
    // Types the text of the text stack of that id into the application in front.
    std::function<void(qint64 dropBarId)> insertDropbarTextIntoFrontmostApp;
    // The id of the stack from which the drag now under way started; 0 for none.
    std::function<qint64()> lastDropbarIdDraggedFrom;

    bool callAddItemsFromDraggingSender(const Drop& drop) const;
    void callOpenItem(qint64 dropBarId) const;
    void callInsertDropbarTextIntoFrontmostApp(qint64 dropBarId) const;
    qint64 callLastDropbarIdDraggedFrom() const;
};
