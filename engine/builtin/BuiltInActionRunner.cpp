/*
 * Turns a grid item or an action name into a running instance and keeps that instance alive. The
 * item leads to its catalogue file, the file's name to a row, and the row to a factory; the new
 * instance then joins the running list and gets its finish handler before its entry is called.
 * When a step fails, the entry is not called and the reason travels back through the `failure`
 * pointer, so that a waiting command-line request can be answered. The finish handler later
 * schedules the removal from the list.
 */
#include "BuiltInActionRunner.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/BuiltInActionClasses.h"
#include "engine/gridaction/GridAction.h"
#include "engine/task/CommandLineReplyTarget.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/Logging.h"

#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Counted from the moment the queued finish is handled on the main thread, not from the end of the
// action's work.
constexpr auto kRemovalDelay = 1000ms;

} // namespace

void BuiltInActionRunner::runActionWithClickWithGridAction(const std::shared_ptr<GridAction>& gridAction,
                                                           std::shared_ptr<CommandLineReplyTarget> origin)
{
    // The grid closes before the lookup, so it also closes for an item that then fails to start.
    EngineHooks::shared().grid.closeGrid();
    // The origin is already attached when the entry is called, so an entry that fails at once
    // still answers the command line.
    if (const BuiltInActionPtr action = startActionForGridAction(gridAction, std::nullopt, std::move(origin)))
        action->handleClick();
}

void BuiltInActionRunner::runActionWithDragWithGridAction(const std::shared_ptr<GridAction>& gridAction,
                                                          const QList<QUrl>& draggedURLs,
                                                          const std::optional<QString>& keyModifier,
                                                          std::shared_ptr<CommandLineReplyTarget> origin)
{
    EngineHooks::shared().grid.closeGrid();
    if (const BuiltInActionPtr action = startActionForGridAction(gridAction, keyModifier, std::move(origin)))
        action->handleDraggedURLs(draggedURLs);
}

void BuiltInActionRunner::runActionWithDragWithGridAction(const std::shared_ptr<GridAction>& gridAction,
                                                          const QString& draggedText,
                                                          const std::optional<QString>& keyModifier)
{
    EngineHooks::shared().grid.closeGrid();
    if (const BuiltInActionPtr action = startActionForGridAction(gridAction, keyModifier, nullptr))
        action->handleDraggedText(draggedText);
}

void BuiltInActionRunner::runActionWithTestConnectionWithActionFile(const ActionFile& actionFile,
                                                                    const QVariantMap& variables)
{
    // There is no grid item, modifier or origin here, so a result of the test adds no "Recently
    // Shared" entry and goes to no command-line request.
    if (const BuiltInActionPtr action = startActionWithName(actionFile.actionName(), nullptr, std::nullopt))
        action->testConnection(variables);
}

BuiltInActionPtr BuiltInActionRunner::getBuiltInActionWithActionInfo(const std::shared_ptr<ActionInfo>& actionInfo,
                                                                     const std::shared_ptr<GridAction>& gridAction,
                                                                     const std::optional<QString>& keyModifier,
                                                                     QString* failure) const
{
    // An unregistered class gives an empty factory, and a factory that returns nothing is handled
    // in the same way.
    const BuiltInActionClasses::Factory factory = BuiltInActionClasses::classNamed(actionInfo->builtInAction());
    BuiltInActionPtr action = factory ? factory() : nullptr;
    if (!action) {
        // A row this system cannot run has no class by design; any other row without one is a defect.
        const QString reason = actionInfo->isUnavailable()
            ? QStringLiteral("%1 is not available on this system.").arg(actionInfo->name())
            : QStringLiteral("No class %1 is registered for the built-in action %2")
                  .arg(actionInfo->builtInAction(), actionInfo->name());
        if (actionInfo->isUnavailable())
            qCInfo(lcEngine).noquote() << reason;
        else
            qCWarning(lcEngine).noquote() << reason;
        if (failure)
            *failure = reason;
        return nullptr;
    }
    action->setActionInfo(actionInfo);
    action->setGridAction(gridAction);
    // Without a modifier the action keeps its default empty string.
    if (keyModifier)
        action->setKeyModifier(*keyModifier);
    return action;
}

void BuiltInActionRunner::removeFinishedBuiltInActionWithBuiltInAction(const BuiltInAction* builtInAction)
{
    // Instances are matched by address, since several may share one name. An action that was not
    // in the list, such as one from getBuiltInActionWithActionInfo(), changes nothing.
    m_runningBuiltInActions.removeIf(
        [builtInAction](const BuiltInActionPtr& action) { return action.get() == builtInAction; });
}

BuiltInActionPtr BuiltInActionRunner::startActionForGridAction(const std::shared_ptr<GridAction>& gridAction,
                                                               const std::optional<QString>& keyModifier,
                                                               std::shared_ptr<CommandLineReplyTarget> origin)
{
    const ActionFilePtr actionFile = gridAction ? gridAction->actionFile() : nullptr;
    // The reason for an item that has no catalogue file. When there is a file,
    // startActionWithName() overwrites this text on each of its failing paths, so the reply below
    // names the step that failed.
    QString failure = QStringLiteral("The built-in action %1 is not in the catalogue")
                          .arg(gridAction ? gridAction->type() : QString());
    if (!actionFile)
        qCWarning(lcEngine).noquote() << failure;
    const BuiltInActionPtr action
        = actionFile ? startActionWithName(actionFile->actionName(), gridAction, keyModifier, &failure) : nullptr;
    if (action) {
        // The origin is moved only in this branch, which leaves it usable for the error reply in
        // the other.
        action->setCommandLineOrigin(std::move(origin));
    } else if (origin) {
        // Nothing will ever finish this run, so the waiting tool is told now, and why.
        origin->sendResponse(QStringLiteral("Error: ") + failure);
        origin->sendFinish(false);
    }
    return action;
}

BuiltInActionPtr BuiltInActionRunner::startActionWithName(const QString& name,
                                                          const std::shared_ptr<GridAction>& gridAction,
                                                          const std::optional<QString>& keyModifier,
                                                          QString* failure)
{
    const std::shared_ptr<ActionInfo> info = m_builtInActions.getActionWithName(name);
    if (!info) {
        // Without a row there is no name or icon to show, so this path logs and fills in `failure`
        // but sends no notification.
        const QString reason = QStringLiteral("No built-in action is named %1").arg(name);
        qCWarning(lcEngine).noquote() << reason;
        if (failure)
            *failure = reason;
        return nullptr;
    }
    // A local string, because the notification needs the reason even when the caller passed no
    // `failure`.
    QString reason;
    const BuiltInActionPtr action = getBuiltInActionWithActionInfo(info, gridAction, keyModifier, &reason);
    if (!action) {
        // The user hears of the run that did not start as of one that failed.
        BuiltInActionTaskBridge bridge;
        // No action exists to lend its bridge, so a temporary one is used, directly because this
        // is already the main thread. It never made a progress row, so completing it only posts
        // the exit status.
        bridge.setActionInfo(info);
        bridge.sendFinishNotification(reason, false);
        bridge.completeTaskWithSuccess(false);
        if (failure)
            *failure = reason;
        return nullptr;
    }
    // Reports hold the action weakly, so the list must own it before the entry is called;
    // otherwise the action could be gone when the entry returns, along with its queued reports.
    // The handler below captures only the runner, which keeps the action from owning itself.
    m_runningBuiltInActions.append(action);
    // The finished action is held until it leaves the list, while the runner and its list exist.
    action->setFinishHandler([runner = QPointer(this)](const BuiltInActionPtr& finished) {
        if (!runner)
            return;
        // Capturing `finished` keeps the address valid until the removal, so it cannot come to
        // match a newer action allocated in the same place.
        DelayScheduler::shared().schedule(kRemovalDelay, runner, [runner, finished] {
            runner->removeFinishedBuiltInActionWithBuiltInAction(finished.get());
        });
    });
    return action;
}
