/*
 * Turns image bytes held by a drop into a temporary file without blocking the calling thread. The
 * bytes are taken out of the mime data first, a pool thread then makes the folder and writes the
 * file, and a queued call on the application object runs the callback and tidies up the folder.
 * One search for usable data decides both whether a drop can be received and what is written for
 * it.
 */
#include "PasteboardPromiseHandler.h"

#include "engine/dispatch/PasteboardTypes.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <optional>

namespace PasteboardPromiseHandler {

namespace {

struct PromisedFile
{
    QString fileName;
    QByteArray contents;
};

// PNG is tried before TIFF, so a drop that offers both yields only Image.png. A format that is
// listed but has no bytes is passed over.
std::optional<PromisedFile> promisedFile(const QMimeData& mimeData)
{
    const std::pair<QString, QString> formats[] = {
        {PasteboardTypes::kPNGType, QStringLiteral("Image.png")},
        {PasteboardTypes::kTIFFType, QStringLiteral("Image.tiff")},
    };
    for (const auto& [type, fileName] : formats) {
        const QByteArray contents = mimeData.data(type);
        if (!contents.isEmpty())
            return PromisedFile {fileName, contents};
    }
    return std::nullopt;
}

// The written file's path; empty, after a log line, when it could not be written.
QString writePromisedFile(const QString& folder, const PromisedFile& promised)
{
    QFile file(folder + QLatin1Char('/') + promised.fileName);
    // NewOnly refuses a file that already exists. A short write counts as a failure, and flush
    // brings out errors that buffering would otherwise hide until the file is closed.
    if (!file.open(QIODevice::NewOnly) || file.write(promised.contents) != promised.contents.size() || !file.flush()) {
        qCWarning(lcGrid).noquote() << QStringLiteral("Error handling promise in PasteboardPromiseHandler: %1\n%2")
                                           .arg(file.fileName(), file.errorString());
        return {};
    }
    return file.fileName();
}

} // namespace

bool canReceive(const DragPasteboard& pasteboard)
{
    return promisedFile(pasteboard.mimeData()).has_value();
}

void getFilesWithDraggingSender(const DragPasteboard& pasteboard, QObject* context, FilesArrived filesArrived)
{
    // Read before the worker starts: the task carries its own bytes and never touches the
    // pasteboard.
    std::optional<PromisedFile> promised = promisedFile(pasteboard.mimeData());
    if (!promised) {
        qCWarning(lcGrid).noquote() << QStringLiteral("fileURLs empty in handleFilesArrived()");
        return;
    }
    // Reads as null once the context is destroyed; it is tested in the queued call, right before
    // the callback would run.
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start(
        [promised = std::move(*promised), receiver, filesArrived = std::move(filesArrived)] {
            // Logged by the folder's maker when it cannot be made.
            const QString folder = DirectoryLocations::uniqueTemporaryDirectory();
            if (folder.isEmpty())
                return;
            const QString path = writePromisedFile(folder, promised);
            // Delivered through the application object, which outlives the pool's work.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [receiver, filesArrived, folder, path] {
                    if (!receiver) {
                        QDir(folder).removeRecursively();
                        return;
                    }
                    if (!path.isEmpty())
                        filesArrived({path});
                    // Fails, as it should, while the receiver still uses a file in it.
                    QDir().rmdir(folder);
                },
                Qt::QueuedConnection);
        });
}

} // namespace PasteboardPromiseHandler
