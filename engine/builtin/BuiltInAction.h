#pragma once

#include "engine/builtin/BuiltInActionTaskBridge.h"
#include "engine/task/CancellableAction.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class ActionInfo;
class CommandLineReplyTarget;
class GridAction;

// The base of every built-in action: the three entries a run starts from (a click, dropped files, a
// connection test) and the reports a run makes, the same a script makes with its output commands.
// A run may work on a thread of its own: every report may be made from any thread and is carried
// out on the main thread, in the order made, while the action still exists.
//
// An action is shared: the runner's list keeps it while it runs and until 1.0 s after its
// finishAction(), and its progress row keeps it while the row exists. Subclasses register themselves
// with BuiltInActionClasses and end every run, success or failure, with one finishAction().
class BuiltInAction : public CancellableAction, public std::enable_shared_from_this<BuiltInAction>
{
public:
    enum class OutputType { url = 1, text = 2 };

    BuiltInAction() = default;
    ~BuiltInAction() override;

    BuiltInAction(const BuiltInAction&) = delete;
    BuiltInAction& operator=(const BuiltInAction&) = delete;

    // The entries, called by the runner on the main thread. An action overrides those it takes; any
    // other ends its run here at once as a failure that says the action does not take it, so no run
    // is left waiting for an end.
    virtual void handleClick();
    virtual void handleDraggedURLs(const QList<QUrl>& urls);
    void handleDraggedText(const QString& text);
    // The options pane's current, unsaved values.
    virtual void testConnection(const QVariantMap& variables);
    // The progress row's cancel button; actions with work that can stop replace it.
    void cancel() override;

    // Reports, from any thread.
    // Tells the command-line request (after every report made before) that the run is over, and for
    // a failed run first "Error: " and the first failure notification's text (or, for a cancelled
    // run, that it was cancelled); 1.0 s later the runner lets go of the action.
    void finishAction();
    // Ends the run as a failure whose reason is the failure notification's text and the command-line
    // request's "Error: " line.
    void failAction(const QString& reason);
    // Ends a run that the progress row's cancel button stopped: without a notification, and for the
    // command-line request as a failure that says it was cancelled.
    void finishCancelledAction();
    void beginProgress(const QString& title);
    // 0 to 100; nothing shows before beginProgress() has made the row.
    void setProgress(int percentage);
    void setIndeterminate(bool indeterminate);
    void completeTask(bool success);
    // The clipboard, the command-line reply and a "Recently Shared" entry titled after the subject.
    void outputResult(OutputType type, const QString& result, const QString& title);
    // Opens the configuration window of the grid item, when it is still stored, leaving the grid and
    // other windows as they are.
    void showActionConfig();
    // The menu-bar item's next busy frame.
    static void advanceStatusItemAnimation();

    // Set by the runner before the run starts; read from any thread. The grid item is kept for the
    // whole run, so a grid rebuilt meanwhile still leaves the run its result entry and its window.
    BuiltInActionTaskBridge& builtInActionTaskBridge() { return m_builtInActionTaskBridge; }
    const std::shared_ptr<GridAction>& gridAction() const { return m_gridAction; }
    void setGridAction(const std::shared_ptr<GridAction>& gridAction) { m_gridAction = gridAction; }
    const std::shared_ptr<ActionInfo>& actionInfo() const { return m_actionInfo; }
    void setActionInfo(const std::shared_ptr<ActionInfo>& actionInfo);
    const QString& keyModifier() const { return m_keyModifier; }
    void setKeyModifier(const QString& keyModifier) { m_keyModifier = keyModifier; }
    // The command-line request that started the run, which alone gets its replies; none otherwise.
    const std::shared_ptr<CommandLineReplyTarget>& commandLineOrigin() const { return m_commandLineOrigin; }
    void setCommandLineOrigin(std::shared_ptr<CommandLineReplyTarget> origin)
    {
        m_commandLineOrigin = std::move(origin);
    }
    // Called on the main thread for every finishAction(), after the command-line request was told,
    // with the action it holds; the runner lets go of the actions it started through this.
    void setFinishHandler(std::function<void(const std::shared_ptr<BuiltInAction>& action)> handler)
    {
        m_finishHandler = std::move(handler);
    }

private:
    // The row's name, which the failure notification's title shows too.
    QString actionName() const;
    // Runs the work on the main thread after the reports queued before it, unless the action has
    // gone by then.
    void enqueueOnMainThread(std::function<void(BuiltInAction& action)> work);
    void outputResultOnMainThread(OutputType type, const QString& result, const QString& title);

    BuiltInActionTaskBridge m_builtInActionTaskBridge;
    std::shared_ptr<GridAction> m_gridAction;
    std::shared_ptr<ActionInfo> m_actionInfo;
    QString m_keyModifier;
    std::shared_ptr<CommandLineReplyTarget> m_commandLineOrigin;
    std::function<void(const std::shared_ptr<BuiltInAction>& action)> m_finishHandler;
    // What the last completeTask() said; the command-line request's finish carries it.
    bool m_succeeded = true;
    bool m_cancelled = false;
};

using BuiltInActionPtr = std::shared_ptr<BuiltInAction>;
