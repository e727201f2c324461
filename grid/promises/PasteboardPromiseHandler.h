#pragma once

#include "engine/dispatch/DragPasteboard.h"

#include <QObject>
#include <QStringList>

#include <functional>

// Receives the files a drop only promises: image data that comes without a file is written as it is
// ("Image.png" or "Image.tiff") into a folder of the temporary folder made for this drop alone, so
// that no drop ever meets, or deletes, the files of another. The writing happens on a worker thread.
//
// The receiver is called on the main thread with the new files' paths, unless its context is gone by
// then; it moves the files somewhere of its own or uses them in place. The drop's folder goes as soon
// as it is empty, and at once, with its files, when the receiver is gone.
namespace PasteboardPromiseHandler {

using FilesArrived = std::function<void(const QStringList& paths)>;

// Whether the drop holds data this can write to a file.
bool canReceive(const DragPasteboard& pasteboard);
// Nothing is reported (only logged) when the drop holds nothing to write or writing fails.
void getFilesWithDraggingSender(const DragPasteboard& pasteboard, QObject* context, FilesArrived filesArrived);

} // namespace PasteboardPromiseHandler
