#pragma once

#include "engine/dispatch/DragPasteboard.h"
#include "grid/dropbar/DropbarAddQueue.h"
#include "grid/dropbar/DropbarAddRequest.h"

#include <QObject>
#include <QStringList>

// Turns a drop on the Drop Bar item (a new stack) or on a stack into an add, taking what the drop
// carries in this order: local files; files a sandboxed application hands over through the document
// portal, or image data without a file, both of which arrive later; text; and, for a paste, an image
// on the clipboard. Files another program keeps in the temporary folder, which it may delete at any
// moment, are copied into a folder of the application and the stack holds the copies; every other
// file is held where it is. A dropped file is never moved or deleted.
class DropbarDropHandler : public QObject
{
public:
    explicit DropbarDropHandler(DropbarAddQueue& addQueue);

    // `request` holds the id dropped on and ends the drag; false when nothing could be taken.
    bool addItemsFromDraggingSender(const DragPasteboard& pasteboard, DropbarAddRequest request);

private:
    bool
    addDroppedFiles(const QStringList& paths, DropbarAddRequest request, const DropbarAddQueue::Resolved& resolved);
    void pasteboardFilesArrivedWithFilePaths(const QStringList& paths,
                                             DropbarAddRequest request,
                                             const DropbarAddQueue::Resolved& resolved);

    DropbarAddQueue& m_addQueue;
};
