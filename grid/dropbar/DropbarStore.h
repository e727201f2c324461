#pragma once

#include <QString>
#include <QVariantList>

class DropbarThumbnails;

// What the add queue needs of the Drop Bar's owner: the stacks as they are now, storing a new list,
// the stacks' thumbnails and a grid rebuild. DropbarController is the one store.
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
};
