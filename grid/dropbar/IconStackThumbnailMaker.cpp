#include "IconStackThumbnailMaker.h"

#include "grid/dropbar/DropbarThumbnailComposer.h"
#include "platform/widgets/ImageHelpers.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QThreadPool>

namespace {

// Judged by the name alone, so the main thread reads nothing of an image file.
bool isImageByName(const QString& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return QImageReader::supportedMimeTypes().contains(type.name().toLatin1());
}

} // namespace

void IconStackThumbnailMaker::makeThumbnail(const QStringList& paths, QObject* context, Completion completion)
{
    const QStringList shown = DropbarThumbnailComposer::shownPaths(paths);
    const int side = DropbarThumbnailComposer::previewSide(shown.size());
    QList<QImage> fallbacks;
    for (const QString& path : shown)
        fallbacks.append(isImageByName(path) ? QImage()
                                             : ImageHelpers::imageWithPreviewOfFileAtPath(path, {side, side}, true));

    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([shown, fallbacks, guard, completion = std::move(completion)] {
        const QImage thumbnail = DropbarThumbnailComposer::compose(shown, fallbacks);
        // Delivered through the application object, which outlives the pool's work; the context
        // may be gone by the time the main thread gets to it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [thumbnail, guard, completion] {
                if (guard)
                    completion(thumbnail);
            },
            Qt::QueuedConnection);
    });
}
