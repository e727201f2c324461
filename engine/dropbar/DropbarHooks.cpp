/*
 * Passes Drop Bar requests on to the functions installed in one shared object. Each is tested
 * first, because calling an empty std::function throws; an unset one yields false, 0 or nothing.
 */
#include "DropbarHooks.h"

DropbarHooks& DropbarHooks::shared()
{
    static DropbarHooks hooks;
    return hooks;
}

bool DropbarHooks::callAddItemsFromDraggingSender(const Drop& drop) const
{
    return addItemsFromDraggingSender && addItemsFromDraggingSender(drop);
}

void DropbarHooks::callOpenItem(qint64 dropBarId) const
{
    if (openItem)
        openItem(dropBarId);
}

void DropbarHooks::callInsertDropbarTextIntoFrontmostApp(qint64 dropBarId) const
{
    if (insertDropbarTextIntoFrontmostApp)
        insertDropbarTextIntoFrontmostApp(dropBarId);
}

qint64 DropbarHooks::callLastDropbarIdDraggedFrom() const
{
    return lastDropbarIdDraggedFrom ? lastDropbarIdDraggedFrom() : 0;
}
