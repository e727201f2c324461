/*
 * Queues the hand-off on the application object's event loop, so the caller returns before
 * anything is opened, and ends the run from the callback that reports the outcome. In between the
 * run is held only by a weak pointer.
 */
#include "HandOffRun.h"

#include "platform/core/Logging.h"
#include "platform/os/Workspace.h"

#include <QCoreApplication>

namespace HandOffRun {

void openThenFinish(BuiltInAction& run, const QString& target)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target, weak = run.weak_from_this()] {
            Workspace::handOffToDefaultApplication(target, [weak](const QString& error) {
                const QString reason = error.isEmpty() ? QString() : QStringLiteral("Could not open ") + error;
                if (!reason.isEmpty())
                    qCWarning(lcBuiltinActions).noquote() << reason;
                // The run may have gone by the time the answer comes. A failure has then still
                // been logged above, but there is nothing left to end.
                const BuiltInActionPtr action = weak.lock();
                if (!action)
                    return;
                if (reason.isEmpty())
                    action->finishAction();
                else
                    action->failAction(reason);
            });
        },
        Qt::QueuedConnection);
}

} // namespace HandOffRun
