#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/dropbar/DropbarDragState.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class DropbarThumbnails;

// What the Drop Bar's parts (its add queue, its stack commands, the pointer over its stacks) and the
// grid's icons need of the Drop Bar's owner: the stacks as they are now, storing a new list, the
// stacks' thumbnails, a grid rebuild, the current stack and the drag state. DropbarController is the
// one store.
class DropbarStore
{
public:
    static constexpr qsizetype kNotFound = -1;

    virtual ~DropbarStore() = default;

    // An empty placeholder for the Drop Bar item at index 0, the stacks after it.
    virtual const QVariantList& dropbars() const = 0;
    // Index in dropbars() of the stack with that id; kNotFound for none.
    virtual qsizetype dropBarIndexWithGridActionId(qint64 id) const = 0;
    // Stores the new list and makes it the current one; on failure nothing changes.
    virtual bool commitDropbars(const QVariantList& dropbars) = 0;
    // The stacks' thumbnails, kept by uuid.
    virtual DropbarThumbnails& thumbnails() = 0;
    // Rebuilds the grid when there is one, else reloads the stacks so that ids stay positions.
    virtual void requestGridRebuild() = 0;
    // The same after a stack was split into stacks of one item: they stand in its place at once, so
    // none grows in as a stack added at the front does.
    virtual void requestGridRebuildForSeparation() = 0;

    // The grid actions, the Drop Bar item's first.
    virtual const QList<GridActionPtr>& dropBarGridActions() const = 0;
    virtual bool isDropbarLockedWithaId(qint64 id) const = 0;
    // No name removes the name; an empty name is kept as a name.
    virtual void setDropbarNameWithaId(qint64 id, const std::optional<QString>& name) = 0;
    // After another program took a dragged-out stack: an unlocked stack leaves the Drop Bar with the
    // saved copies of its texts (never a file of the user's) and the grid is rebuilt 0.3 s later.
    virtual void removeDraggedOutStack(const QString& uuid) = 0;
    // The stack the Drop Bar's commands act on: the one under the pointer or pressed, or the one whose
    // menu is open. Null when there is none.
    virtual GridActionPtr currentGridAction() const = 0;
    virtual void setCurrentGridAction(GridActionPtr action) = 0;
    virtual DropbarDragState& dragState() = 0;
};
