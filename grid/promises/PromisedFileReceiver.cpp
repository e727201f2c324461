/*
 * Chooses between two ways of getting files out of a drop and labels the result with its source. A
 * portal key wins over image data: a drop with both goes to the portal, and its image is not
 * written even if the portal reports an error. Both ways end in the same callback.
 */
#include "PromisedFileReceiver.h"

#include "engine/dispatch/PasteboardTypes.h"
#include "grid/promises/PasteboardPromiseHandler.h"
#include "platform/core/Logging.h"
#include "platform/os/PortalFileTransfer.h"

#include <QMimeData>

namespace PromisedFileReceiver {

bool canReceive(const DragPasteboard& pasteboard)
{
    return pasteboard.mimeData().hasFormat(PasteboardTypes::kPortalFileTransferType)
        || PasteboardPromiseHandler::canReceive(pasteboard);
}

// True means only that a retrieval was started. It may still fail later, and then the callback is
// not run.
bool receive(const DragPasteboard& pasteboard, QObject* context, Arrived arrived)
{
    if (pasteboard.mimeData().hasFormat(PasteboardTypes::kPortalFileTransferType)) {
        const QByteArray key = pasteboard.mimeData().data(PasteboardTypes::kPortalFileTransferType);
        PortalFileTransfer::shared().retrieveFiles(
            key, context, [arrived = std::move(arrived)](const QStringList& paths, const QString& error) {
                if (!error.isEmpty()) {
                    qCWarning(lcGrid).noquote()
                        << QStringLiteral("Error retrieving the dropped files from the document portal\n%1").arg(error);
                    return;
                }
                arrived(paths, Source::Portal);
            });
        return true;
    }
    if (!PasteboardPromiseHandler::canReceive(pasteboard))
        return false;
    PasteboardPromiseHandler::getFilesWithDraggingSender(
        pasteboard, context,
        [arrived = std::move(arrived)](const QStringList& paths) { arrived(paths, Source::WrittenForDrop); });
    return true;
}

} // namespace PromisedFileReceiver
