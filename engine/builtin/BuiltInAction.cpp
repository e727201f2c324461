/*
 * Carries a run's reports from whichever thread makes them to the main thread, where each one
 * becomes a queued closure. A report holds the action weakly and is dropped once the action has
 * gone, while finishAction() holds it strongly so that the end is still delivered. The success and
 * cancelled flags are written and read only inside those closures, so they need no lock. What a
 * run wants its finish to carry, such as a failure reason or a result, must therefore be reported
 * before finishAction().
 */
#include "BuiltInAction.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionInfo.h"
#include "engine/gridaction/GridAction.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/CommandLineReplyTarget.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/Pasteboard.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Events posted to one object run in the order posted, whichever threads post them.
void postToMainThread(std::function<void()> work)
{
    // The connection is queued even for a caller already on the main thread, so the work never
    // runs inside the call that posts it. A report made within handleClick() is carried out after
    // control is back in the event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

BuiltInAction::~BuiltInAction()
{
    // A work thread may hold the last reference; the grid item and the reply target belong to the
    // main thread.
    const QCoreApplication* application = QCoreApplication::instance();
    // The posted closure has an empty body because its captures do the job: the two references are
    // dropped where the closure is destroyed, not on the work thread. On the main thread, or
    // without an application, the members are released in the ordinary way.
    if (application && QThread::currentThread() != application->thread())
        postToMainThread([item = std::move(m_gridAction), origin = std::move(m_commandLineOrigin)] {});
}

void BuiltInAction::handleClick()
{
    failAction(QStringLiteral("%1 does not run on a click.").arg(actionName()));
}

void BuiltInAction::handleDraggedURLs(const QList<QUrl>& urls)
{
    Q_UNUSED(urls)
    failAction(QStringLiteral("%1 does not take dropped files.").arg(actionName()));
}

// No built-in action takes text; a text that reaches one still ends its run, with the reason.
void BuiltInAction::handleDraggedText(const QString& text)
{
    Q_UNUSED(text)
    failAction(QStringLiteral("%1 does not take text.").arg(actionName()));
}

void BuiltInAction::testConnection(const QVariantMap& variables)
{
    Q_UNUSED(variables)
    failAction(QStringLiteral("%1 has no connection to test.").arg(actionName()));
}

// Pressing the button changes nothing here, and the run goes on to its own end.
void BuiltInAction::cancel() { }

void BuiltInAction::setActionInfo(const std::shared_ptr<ActionInfo>& actionInfo)
{
    m_actionInfo = actionInfo;
    // The bridge keeps its own pointer for the titles and icons it shows, so both are set together
    // and name the same row.
    m_builtInActionTaskBridge.setActionInfo(actionInfo);
}

QString BuiltInAction::actionName() const
{
    return m_actionInfo ? m_actionInfo->name() : QStringLiteral("The action");
}

void BuiltInAction::enqueueOnMainThread(std::function<void(BuiltInAction& action)> work)
{
    // The lock is taken on the main thread and kept while the work runs, so the action cannot be
    // destroyed halfway through a report.
    postToMainThread([weak = weak_from_this(), work = std::move(work)] {
        if (const BuiltInActionPtr action = weak.lock())
            work(*action);
    });
}

void BuiltInAction::finishAction()
{
    // Unlike the reports, this holds the action: it lives at least until the runner lets go of it.
    const BuiltInActionPtr self = weak_from_this().lock();
    // Empty when no shared pointer owns the action or when its destructor is already running;
    // there is then nothing to keep alive and no finish is sent.
    if (!self)
        return;
    postToMainThread([self] {
        // The flags are read when this closure runs, not when finishAction() is called, because
        // the reports queued earlier have been carried out only by now.
        if (self->m_commandLineOrigin) {
            // A terminal user sees why the run failed, as the desktop user does in the notification.
            const bool succeeded = self->m_succeeded && !self->m_cancelled;
            // Cancelling wins over a recorded failure. A run that never calls completeTask() still
            // has its initial success flag and finishes as a success, unless it was cancelled.
            const QString& reason = self->m_cancelled ? CommandLineReplyTarget::kCancelledReason
                                                      : self->m_builtInActionTaskBridge.failureReason();
            if (!succeeded && !reason.isEmpty())
                self->m_commandLineOrigin->sendResponse(QStringLiteral("Error: ") + reason);
            self->m_commandLineOrigin->sendFinish(succeeded);
        }
        if (self->m_finishHandler)
            self->m_finishHandler(self);
    });
}

void BuiltInAction::failAction(const QString& reason)
{
    // The order of these three counts: the notification stores the reason, completeTask() clears
    // the success flag, and the finish reads both. With the reason "No file", the command line
    // gets "Error: No file" and then a finish of false.
    enqueueOnMainThread(
        [reason](BuiltInAction& action) { action.m_builtInActionTaskBridge.sendFinishNotification(reason, false); });
    completeTask(false);
    finishAction();
}

void BuiltInAction::finishCancelledAction()
{
    // The success flag is left alone; the cancelled flag by itself turns the finish into a failure
    // and selects its text.
    enqueueOnMainThread([](BuiltInAction& action) { action.m_cancelled = true; });
    finishAction();
}

void BuiltInAction::beginProgress(const QString& title)
{
    // shared_from_this() is called inside the closure, where the lock guarantees an owner, and
    // gives the row its own reference to the action.
    enqueueOnMainThread([title](BuiltInAction& action) {
        action.m_builtInActionTaskBridge.beginProgress(title, action.shared_from_this());
    });
}

void BuiltInAction::setProgress(int percentage)
{
    enqueueOnMainThread(
        [percentage](BuiltInAction& action) { action.m_builtInActionTaskBridge.setProgress(percentage); });
}

void BuiltInAction::setIndeterminate(bool indeterminate)
{
    enqueueOnMainThread(
        [indeterminate](BuiltInAction& action) { action.m_builtInActionTaskBridge.setIndeterminate(indeterminate); });
}

void BuiltInAction::completeTask(bool success)
{
    enqueueOnMainThread([success](BuiltInAction& action) {
        action.m_succeeded = success;
        action.m_builtInActionTaskBridge.completeTaskWithSuccess(success);
    });
}

void BuiltInAction::outputResult(OutputType type, const QString& result, const QString& title)
{
    enqueueOnMainThread(
        [type, result, title](BuiltInAction& action) { action.outputResultOnMainThread(type, result, title); });
}

void BuiltInAction::outputResultOnMainThread(OutputType type, const QString& result, const QString& title)
{
    // Any type other than url goes to the clipboard as plain text.
    if (type == OutputType::url)
        Pasteboard::pasteURL(result);
    else
        Pasteboard::pasteString(result);
    if (m_commandLineOrigin)
        m_commandLineOrigin->sendResponse(result);
    // A connection test has no item, so no entry.
    if (m_gridAction)
        RecentlySharedController::sharedRecentlySharedController().addItem(RecentlySharedController::entryWithItem(
            result, title, m_gridAction->type(), int(type), m_gridAction->icon()));
}

void BuiltInAction::showActionConfig()
{
    // Whether the item is still stored is asked when the closure runs, so an item deleted after
    // the report was made opens no window.
    enqueueOnMainThread([](BuiltInAction& action) {
        if (action.m_gridAction && action.m_gridAction->stillExists())
            EngineHooks::shared().editing.showEditWindowForAction(action.m_gridAction);
    });
}

void BuiltInAction::advanceStatusItemAnimation()
{
    // Being static, this has no action that could go away, so it posts directly without the weak
    // check.
    postToMainThread(
        [] { NotificationCenter::defaultCenter().post(NotificationNames::kTasksStatusItemAnimationAdvance); });
}
