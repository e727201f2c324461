#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class DropbarStore;
class DropbarThumbnailMaker;

// Reshapes the Drop Bar: one stack into a stack per item, or all stacks into one stack of files and
// one of texts. The new list is stored in one write at once, so a removal or add that comes while
// anything is still under way meets the new stacks; the items move as they are (bookmarks and saved
// texts alike), so no file is deleted or written. The new file stacks' thumbnails follow, each kept
// by its stack's uuid, and only while that stack is still there. Main thread only.
class DropbarRestacker : public QObject
{
public:
    DropbarRestacker(DropbarStore& store, DropbarThumbnailMaker& thumbnailMaker);

    // Each item becomes a stack of its own where the stack stood, in item order, locked and named as
    // the stack was; files that can no longer be found are dropped. When no item is left, the stack
    // stays as it is.
    void seperateDropbarItemsWithaId(qint64 id);
    // With two stacks or more: "Combined Stack" with every file, then one unnamed stack with every
    // text, both locked when any stack was.
    void combineAllItemsToStack();

private:
    enum class Reshape { Separation, Combination };
    struct NewFileStack
    {
        QString uuid;
        QStringList paths;
    };

    // Stores the list in place of the removed stacks and asks for the new file stacks' thumbnails.
    void replaceStacks(QVariantList dropbars,
                       const QStringList& removedUuids,
                       const QList<NewFileStack>& fileStacks,
                       Reshape reshape);

    DropbarStore& m_store;
    DropbarThumbnailMaker& m_thumbnailMaker;
};
