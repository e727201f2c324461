/*
 * Hands each icon that lacks its picture to the global thread pool, then gives the finished image
 * to its action through the application's event loop. A counter shared by the jobs of one call
 * tells when the last has been delivered, and prepared is emitted then.
 */
#include "ShownIconPreparer.h"

#include "platform/gui/ImageHelpers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>

void ShownIconPreparer::prepare(const QList<GridActionPtr>& actions, int side)
{
    auto remaining = std::make_shared<qsizetype>(0);
    const QPointer<ShownIconPreparer> guard(this);
    for (const GridActionPtr& action : actions) {
        if (!action || side <= 0 || action->hasShownIcon(side))
            continue;
        const QString path = action->shownIconFile();
        if (path.isEmpty())
            continue;
        ++*remaining;
        // Taken before the job starts and handed back with the picture, so that takeShownIcon can
        // tell which state of the icon it was read for.
        const quint64 generation = action->iconGeneration();
        const std::weak_ptr<GridAction> weakAction = action;
        QThreadPool::globalInstance()->start([path, side, generation, weakAction, guard, remaining] {
            const QImage shown = GridAction::scaledToSide(ImageHelpers::readImageFile(path, "png"), side);
            // Delivered through the application object, which outlives the pool's work.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [shown, generation, weakAction, guard, remaining] {
                    if (const GridActionPtr taker = weakAction.lock())
                        taker->takeShownIcon(shown, generation);
                    // Counted down even when the action is gone, or prepared would never come.
                    if (--*remaining == 0 && guard)
                        emit guard->prepared();
                },
                Qt::QueuedConnection);
        });
    }
    // Nothing needed a picture, so no delivery will emit the signal.
    if (*remaining == 0)
        emit prepared();
}
