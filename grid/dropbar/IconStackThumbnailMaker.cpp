/*
 * Splits the work on a stack's picture between two threads. The calling thread picks the shown
 * paths and gathers a type icon for each of them, a job in the global pool composes the picture,
 * and a queued call hands it to the completion on the main thread.
 */
#include "IconStackThumbnailMaker.h"

#include "grid/dropbar/DropbarThumbnailComposer.h"
#include "platform/gui/ImageHelpers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

void IconStackThumbnailMaker::makeThumbnail(const QStringList& paths, QObject* context, Completion completion)
{
    const QStringList shown = DropbarThumbnailComposer::shownPaths(paths);
    // The icons are made at exactly the side the previews get, 150 for one file and 150 - 22 * 3 =
    // 84 for four. compose() hands back a lone file's icon unchanged when its size matches.
    const int side = DropbarThumbnailComposer::previewSide(shown.size());
    QList<QImage> fallbacks;
    for (const QString& path : shown)
        fallbacks.append(typeIcon(path, side));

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

QImage IconStackThumbnailMaker::typeIcon(const QString& path, int side)
{
    const QMimeType type = ImageHelpers::fileTypeByName(path);
    const QString key = type.name() + QLatin1Char('@') + QString::number(side);
    auto cached = m_typeIcons.constFind(key);
    if (cached == m_typeIcons.cend())
        cached = m_typeIcons.insert(key, ImageHelpers::fileTypeIcon(type, {side, side}, true));
    return *cached;
}
