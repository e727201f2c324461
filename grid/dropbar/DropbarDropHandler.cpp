/*
 * Sorts one drop or paste by what it carries and turns it into a request on the add queue. The
 * target is resolved once at the start and that answer goes along with the request, so an add
 * whose files arrive later uses the state of its own drop, not of whatever drag is going on by
 * then. Local files, and portal files once they arrive, pass through one check that decides
 * between holding the originals and copying them, while files written for the drop are moved into
 * a folder of the application.
 */
#include "DropbarDropHandler.h"

#include "engine/dispatch/DragAcceptance.h"
#include "engine/dispatch/PasteboardTypes.h"
#include "grid/dropbar/DropbarPromisedFiles.h"
#include "grid/promises/PromisedFileReceiver.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

#include <algorithm>

namespace {

QString lastPathComponent(const QString& path)
{
    // A folder's path may end in a slash, which would leave the name empty: cleaning turns
    // "/tmp/photos/" into "/tmp/photos", named "photos".
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

bool isWithin(const QString& path, const QString& folder)
{
    // The slash keeps siblings apart: "/tmp/ab" is not within "/tmp/a". An empty path is within
    // nothing, which covers folders that do not exist, since their canonical path is empty.
    return !path.isEmpty() && !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

QString canonicalFolder(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

// Programs put files in the temporary folder for a drag and delete them soon after: an archive
// manager unpacks what is dragged out of an archive there. A home folder inside the temporary folder
// is the user's own, with everything in it, and so is the application's support folder.
bool mayVanishAfterTheDrop(const QString& path)
{
    // The containing folder is resolved, not the file, so a link lying in the temporary folder
    // counts as temporary wherever it points.
    const QString folder = canonicalFolder(QFileInfo(path).absolutePath());
    const QString temporary = canonicalFolder(QDir::tempPath());
    if (!isWithin(folder, temporary))
        return false;
    const QString home = canonicalFolder(QDir::homePath());
    // The first half matters when the temporary folder lies in the home folder, as with
    // "/home/u/tmp": files there are within home but may still vanish.
    if (isWithin(home, temporary) && isWithin(folder, home))
        return false;
    return !isWithin(folder, canonicalFolder(DirectoryLocations::applicationSupportDirectory()));
}

// The clipboard's image as "Image.png" in a new folder of "Promised Files"; an empty URL when there
// is no image or it could not be written.
QUrl saveImageFromPasteboardToTemporaryLocation(const DragPasteboard& pasteboard)
{
    const QMimeData& mimeData = pasteboard.mimeData();
    QImage image;
    if (mimeData.hasImage())
        image = qvariant_cast<QImage>(mimeData.imageData());
    // Raw bytes are tried type by type until one decodes; a type without data gives a null image
    // and the loop goes on.
    for (const QString& type : PasteboardTypes::imageTypes()) {
        if (!image.isNull())
            break;
        image = QImage::fromData(mimeData.data(type));
    }
    const QString path = DropbarPromisedFiles::saveImageInNewContainer(image);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace

DropbarDropHandler::DropbarDropHandler(DropbarAddQueue& addQueue)
    : m_addQueue(addQueue)
{
}

bool DropbarDropHandler::addItemsFromDraggingSender(const DragPasteboard& pasteboard, DropbarAddRequest request)
{
    const std::optional<DropbarAddQueue::Resolved> resolved = m_addQueue.resolve(request);
    if (!resolved)
        return false;
    const QStringList types = pasteboard.types();

    // Once file URLs are offered they alone decide the answer; text that comes along with them is
    // not looked at.
    if (types.contains(PasteboardTypes::kFileURLType)) {
        QStringList paths;
        for (const QUrl& url : pasteboard.fileURLs())
            paths.append(url.toLocalFile());
        return addDroppedFiles(paths, std::move(request), *resolved);
    }

    // A paste cannot promise files: image data on the clipboard is the pasted image below.
    const bool promised = types.contains(PasteboardTypes::kPortalFileTransferType)
        || (!pasteboard.isGeneralPasteboard() && PromisedFileReceiver::canReceive(pasteboard));
    if (promised) {
        // The callback can run after this method has returned, so it holds copies of the request
        // and the resolved target. The true below therefore means only that delivery was asked
        // for; a failure afterwards ends in the log.
        PromisedFileReceiver::receive(
            pasteboard, this, [this, request, resolved](const QStringList& paths, PromisedFileReceiver::Source source) {
                if (source == PromisedFileReceiver::Source::WrittenForDrop)
                    pasteboardFilesArrivedWithFilePaths(paths, request, *resolved);
                else if (!addDroppedFiles(paths, request, *resolved))
                    qCWarning(lcGrid).noquote() << QStringLiteral("The document portal handed over no usable file");
            });
        return true;
    }

    if (types.contains(PasteboardTypes::kStringType)) {
        const QString text = pasteboard.string();
        if (text.isEmpty())
            return false;
        request.texts = {text};
        m_addQueue.enqueue(std::move(request), *resolved);
        return true;
    }

    if (pasteboard.isGeneralPasteboard()
        && (pasteboard.mimeData().hasImage() || DragAcceptance::typesMeet(types, PasteboardTypes::imageTypes()))) {
        const QUrl image = saveImageFromPasteboardToTemporaryLocation(pasteboard);
        if (!image.isEmpty()) {
            request.urls = {image};
            request.title = QStringLiteral("Image");
            m_addQueue.enqueue(std::move(request), *resolved);
        }
        return true;
    }
    return false;
}

bool DropbarDropHandler::addDroppedFiles(const QStringList& paths,
                                         DropbarAddRequest request,
                                         const DropbarAddQueue::Resolved& resolved)
{
    // An empty list would pass the all_of test below and leave no first path for the title.
    if (paths.isEmpty())
        return false;
    // Only when every file may vanish; the originals stay where they are, for their owner to delete.
    if (std::all_of(paths.cbegin(), paths.cend(), mayVanishAfterTheDrop)) {
        qCInfo(lcGrid).noquote() << QStringLiteral("Using moveTempPromisedFilesToContainer");
        std::optional<QList<QUrl>> copied = DropbarPromisedFiles::copyTempFilesToContainer(paths);
        if (!copied) {
            qCWarning(lcGrid).noquote() << QStringLiteral("Failed to move screenshot");
            return false;
        }
        request.urls = *copied;
    } else {
        for (const QString& path : paths)
            request.urls.append(QUrl::fromLocalFile(path));
    }
    request.title = lastPathComponent(paths.first());
    m_addQueue.enqueue(std::move(request), resolved);
    return true;
}

void DropbarDropHandler::pasteboardFilesArrivedWithFilePaths(const QStringList& paths,
                                                             DropbarAddRequest request,
                                                             const DropbarAddQueue::Resolved& resolved)
{
    if (paths.isEmpty())
        return;
    // These files were written for this drop, so the originals go once they are copied. The drop
    // has already been answered by now, so a failure is logged and nothing is queued.
    std::optional<QList<QUrl>> moved = DropbarPromisedFiles::moveTempPromisedFilesToContainer(paths);
    if (!moved) {
        qCWarning(lcGrid).noquote() << QStringLiteral("Failed to move promised files");
        return;
    }
    request.urls = *moved;
    request.title = lastPathComponent(paths.first());
    m_addQueue.enqueue(std::move(request), resolved);
}
