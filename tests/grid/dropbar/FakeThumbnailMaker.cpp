/*
 * Counts each request, then either holds it for finish or queues its answer on the event loop;
 * both ways skip the completion if the context has died.
 */
#include "FakeThumbnailMaker.h"

#include <QCoreApplication>

void FakeThumbnailMaker::makeThumbnail(const QStringList& paths, QObject* context, Completion completion)
{
    ++m_requestCount;
    Request request {paths, context, std::move(completion)};
    if (m_holding) {
        m_held.push_back(std::move(request));
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [request] {
            if (request.context)
                request.completion(thumbnailFor(request.paths));
        },
        Qt::QueuedConnection);
}

QImage FakeThumbnailMaker::thumbnailFor(const QStringList& paths)
{
    QImage image(int(paths.size()), 1, QImage::Format_ARGB32);
    image.fill(0xff336699);
    return image;
}

void FakeThumbnailMaker::finish(std::size_t index)
{
    // Copied out before the erase, so the completion may itself change m_held. Later requests move
    // down one index.
    const Request request = m_held.at(index);
    m_held.erase(m_held.begin() + std::ptrdiff_t(index));
    if (request.context)
        request.completion(thumbnailFor(request.paths));
}
