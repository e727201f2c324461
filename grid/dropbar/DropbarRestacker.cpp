/*
 * Turns one stack into several, or several into at most two, by building a complete new list from
 * the store's current one and handing it to one shared step. Both public methods only read the
 * store; they collect the new list, the uuids that vanish and, for the new file stacks, uuid and
 * paths. replaceStacks then renumbers and commits, and only after a successful commit removes old
 * thumbnails, asks for a rebuild and starts the thumbnail maker. The maker's answers arrive in a
 * callback that finds the stack by uuid, since ids and positions may have shifted by then.
 */
#include "DropbarRestacker.h"

#include "engine/bookmarks/URLBookmarks.h"
#include "engine/gridaction/GridAction.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/dropbar/DropbarThumbnailMaker.h"
#include "grid/dropbar/DropbarThumbnails.h"
#include "platform/os/DirectoryLocations.h"

#include <QCoreApplication>

#include <memory>

using namespace DropbarKeys;

DropbarRestacker::DropbarRestacker(DropbarStore& store, DropbarThumbnailMaker& thumbnailMaker)
    : m_store(store)
    , m_thumbnailMaker(thumbnailMaker)
{
}

void DropbarRestacker::seperateDropbarItemsWithaId(qint64 id)
{
    const qsizetype index = m_store.dropBarIndexWithGridActionId(id);
    if (index == DropbarStore::kNotFound)
        return;
    const QVariantMap stack = m_store.dropbars().at(index).toMap();
    QVariantList singles;
    QList<NewFileStack> fileStacks;
    for (const QVariant& item : DropbarStacks::items(stack)) {
        const QVariantMap fields = item.toMap();
        // The uuid must be new: replaceStacks removes the thumbnail kept under the old stack's
        // uuid. No id is set here, as replaceStacks gives every stack one.
        QVariantMap single {
            {kItems, QVariantList {item}}, {kLocked, DropbarStacks::isLocked(stack)}, {kUuid, UUIDGenerator::uuid()}};
        if (DropbarStacks::isFileItem(item)) {
            const QString path = URLBookmarks::urlFromBookmark(fields.value(kData).toByteArray()).toLocalFile();
            if (path.isEmpty())
                continue;
            single.insert(kTitle, DropbarStacks::fileTitle(path));
            fileStacks.append({single.value(kUuid).toString(), {path}});
        } else if (fields.value(kString).typeId() == QMetaType::QString) {
            single.insert(kTitle, QString());
        } else {
            continue;
        }
        // The key is copied only when present, because hasName tests for the key alone: inserting
        // an empty value would turn an unnamed stack into one with an empty name, hiding its
        // title.
        if (DropbarStacks::hasName(stack))
            single.insert(kName, stack.value(kName));
        singles.append(single);
    }
    if (singles.isEmpty())
        return;
    QVariantList dropbars = m_store.dropbars();
    // first(index) stops before the old stack and sliced(index + 1) starts after it. With
    // [placeholder, A, B, C] and B at index 2 holding three items, the result is [placeholder, A,
    // b1, b2, b3, C].
    dropbars = dropbars.first(index) + singles + dropbars.sliced(index + 1);
    replaceStacks(dropbars, {DropbarStacks::uuid(stack)}, fileStacks, Reshape::Separation);
}

void DropbarRestacker::combineAllItemsToStack()
{
    const QVariantList& dropbars = m_store.dropbars();
    // The placeholder counts too, so a size of 3 means two stacks.
    if (dropbars.size() < 3)
        return;
    bool locked = false;
    QVariantList fileItems;
    QVariantList textItems;
    QStringList paths;
    QStringList removedUuids;
    for (qsizetype index = 1; index < dropbars.size(); ++index) {
        const QVariantMap stack = dropbars.at(index).toMap();
        locked = locked || DropbarStacks::isLocked(stack);
        removedUuids.append(DropbarStacks::uuid(stack));
        for (const QVariant& item : DropbarStacks::items(stack)) {
            if (!DropbarStacks::isFileItem(item)) {
                textItems.append(item);
                continue;
            }
            fileItems.append(item);
            const QUrl url = URLBookmarks::urlFromBookmark(item.toMap().value(kData).toByteArray());
            // A file that can't be found now still moves into the combined stack; it only gives
            // the thumbnail maker no path. Separation, in contrast, drops such a file.
            if (!url.isEmpty())
                paths.append(url.toLocalFile());
        }
    }
    if (fileItems.isEmpty() && textItems.isEmpty())
        return;
    // The list needs its placeholder at index 0, since stacks are counted from 1 throughout.
    QVariantList combined {QVariant()};
    QList<NewFileStack> fileStacks;
    if (!fileItems.isEmpty()) {
        const QString uuid = UUIDGenerator::uuid();
        combined.append(QVariantMap {{kItems, fileItems},
                                     {kTitle, QCoreApplication::translate("DropbarController", "Combined Stack")},
                                     {kLocked, locked},
                                     {kUuid, uuid}});
        if (!paths.isEmpty())
            fileStacks.append({uuid, paths});
    }
    if (!textItems.isEmpty())
        combined.append(
            QVariantMap {{kItems, textItems}, {kTitle, QString()}, {kLocked, locked}, {kUuid, UUIDGenerator::uuid()}});
    replaceStacks(combined, removedUuids, fileStacks, Reshape::Combination);
}

void DropbarRestacker::replaceStacks(QVariantList dropbars,
                                     const QStringList& removedUuids,
                                     const QList<NewFileStack>& fileStacks,
                                     Reshape reshape)
{
    // Ids are positions until the next load renumbers them.
    for (qsizetype index = 1; index < dropbars.size(); ++index) {
        QVariantMap stack = dropbars.at(index).toMap();
        // Overwrites the ids that moved stacks bring along: a stack pushed from index 3 to 5 by a
        // separation goes from kDropBarId + 3 to kDropBarId + 5.
        stack.insert(kId, GridAction::kDropBarId + index);
        dropbars[index] = stack;
    }
    if (!m_store.commitDropbars(dropbars))
        return;
    // Comes after the commit, so that a failed write leaves the old stacks with their thumbnails.
    for (const QString& uuid : removedUuids)
        m_store.thumbnails().removeThumbnail(uuid);
    if (reshape == Reshape::Separation)
        m_store.requestGridRebuildForSeparation();
    else
        m_store.requestGridRebuild();

    // Counted first, since a maker may answer before it returns; the grid is rebuilt once, with all of them.
    auto pending = std::make_shared<qsizetype>(fileStacks.size());
    for (const NewFileStack& fileStack : fileStacks) {
        m_thumbnailMaker.makeThumbnail(
            fileStack.paths, this, [this, uuid = fileStack.uuid, pending](const QImage& thumbnail) {
                // A stack removed meanwhile must not leave a thumbnail file behind.
                if (DropbarStacks::indexWithUuid(m_store.dropbars(), uuid) != DropbarStore::kNotFound)
                    m_store.thumbnails().setThumbnail(uuid, thumbnail);
                // Counts down even when the stack is gone; otherwise the thumbnails of the others
                // would never be shown. With two file stacks the count goes 2, 1, 0 and the second
                // answer rebuilds.
                if (--*pending == 0)
                    m_store.requestGridRebuild();
            });
    }
}
