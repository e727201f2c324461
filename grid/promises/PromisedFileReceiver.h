#pragma once

#include "engine/dispatch/DragPasteboard.h"

#include <QObject>
#include <QStringList>

#include <functional>

// The one road for files a drop carries without naming them: a document-portal key, whose files the
// portal names and which are used where they are, or image data, written into a folder of its own for
// this drop (PasteboardPromiseHandler). Both arrive later, on the main thread, unless the context is
// gone by then; a failure is logged and reports nothing.
namespace PromisedFileReceiver {

enum class Source {
    // The files of a sandboxed application, in place.
    Portal,
    // Files written for this drop alone, which the receiver may move.
    WrittenForDrop,
};

using Arrived = std::function<void(const QStringList& paths, Source source)>;

// Whether the drop holds something this can turn into files.
bool canReceive(const DragPasteboard& pasteboard);
// False, calling nothing, when it holds nothing to receive.
bool receive(const DragPasteboard& pasteboard, QObject* context, Arrived arrived);

} // namespace PromisedFileReceiver
