/*
 * Feeds three displays from one run: the progress row, the menu-bar state and the notifications.
 * The row exists only from the first createTaskStatus() or beginProgress() until
 * completeTaskWithSuccess(), and progress reports outside that span leave no trace in a row. The
 * failure reason outlives the row, because the command-line finish reads it later.
 */
#include "BuiltInActionTaskBridge.h"

#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionInfo.h"
#include "engine/catalogue/LocalizedActionNames.h"
#include "engine/catalogue/ResourceImages.h"
#include "engine/notifications/NotificationController.h"
#include "engine/task/TaskStatusController.h"
#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>

void BuiltInActionTaskBridge::createTaskStatus(std::shared_ptr<CancellableAction> action)
{
    // A repeated call keeps the existing row and its action, so a second beginProgress() changes
    // only the text.
    if (m_taskStatus)
        return;
    const std::shared_ptr<ActionInfo> info = actionInfo();
    QImage icon = info ? info->icon() : QImage();
    if (icon.isNull())
        icon = ResourceImages::imageNamed(QStringLiteral("bundle"));
    m_taskStatus = TaskStatusController::sharedTaskStatusController().newTaskWithIcon(icon);
    m_taskStatus->setCancellableAction(std::move(action));
}

void BuiltInActionTaskBridge::beginProgress(const QString& statusText, std::shared_ptr<CancellableAction> action)
{
    createTaskStatus(std::move(action));
    m_taskStatus->setStatusText(statusText);
}

void BuiltInActionTaskBridge::setProgress(int percentage)
{
    if (m_taskStatus)
        m_taskStatus->setProgress(percentage);
}

void BuiltInActionTaskBridge::setIndeterminate(bool indeterminate)
{
    if (m_taskStatus)
        m_taskStatus->setIndeterminate(indeterminate);
    // Posted even when there is no row to change.
    NotificationCenter::defaultCenter().post(NotificationNames::kTasksDeterminateUpdated);
}

void BuiltInActionTaskBridge::completeTaskWithSuccess(bool success)
{
    // The member is cleared before the row is told to finish, so anything that looks during that
    // call finds no row, and a later beginProgress() makes a new one.
    if (m_taskStatus)
        std::exchange(m_taskStatus, nullptr)->finishWithFade(false);
    NotificationCenter::defaultCenter().post(NotificationNames::kTaskShowExitStatus,
                                             {{QStringLiteral("success"), success}});
}

void BuiltInActionTaskBridge::sendFinishNotification(const QString& description, bool success)
{
    // The first failure is kept: after "A" and then "B", both are sent as notifications but the
    // reason stays "A".
    if (!success && m_failureReason.isEmpty())
        m_failureReason = description;
    const std::shared_ptr<ActionInfo> info = actionInfo();
    const QString name = info ? LocalizedActionNames::localizedStringForKey(info->name()) : QString();
    const QString status = success ? QCoreApplication::translate("BuiltInActionTaskBridge", "Completed")
                                   : QCoreApplication::translate("BuiltInActionTaskBridge", "Failed");
    const QString title = QStringLiteral("%1 %2").arg(name, status);
    const QImage icon = info ? info->icon() : QImage();
    // A failure that an alert has already explained takes the same route as a success.
    if (success || m_failureShownInAlert)
        NotificationController::shared().sendNotificationWithTitle(title, description, icon, QString());
    else
        NotificationController::shared().sendFailureNotificationWithTitle(title, description, icon);
}

void BuiltInActionTaskBridge::setFailureReasonShownInAlert(const QString& reason)
{
    if (reason.isEmpty())
        return;
    // The flag is set even when an earlier reason is kept, since it records that the user saw an
    // alert, not whose text is stored.
    m_failureShownInAlert = true;
    if (m_failureReason.isEmpty())
        m_failureReason = reason;
}
