#pragma once

#include <QString>

#include <memory>

class ActionInfo;
class CancellableAction;
class TaskStatus;

// Turns a built-in action's reports into its progress row in the grid, the menu-bar item's state and
// system notifications. Main thread only; the action hands its reports here through the main thread.
class BuiltInActionTaskBridge
{
public:
    const std::shared_ptr<ActionInfo>& actionInfo() const { return m_actionInfo; }
    void setActionInfo(const std::shared_ptr<ActionInfo>& actionInfo) { m_actionInfo = actionInfo; }
    const std::shared_ptr<TaskStatus>& taskStatus() const { return m_taskStatus; }

    // Makes the row once, with the action's icon; its cancel button reaches the action, which the row
    // keeps.
    void createTaskStatus(std::shared_ptr<CancellableAction> action);
    void beginProgress(const QString& statusText, std::shared_ptr<CancellableAction> action);
    void setProgress(int percentage);
    void setIndeterminate(bool indeterminate);
    // Ends the row at once, when there is one, and shows success or failure in the menu-bar item.
    void completeTaskWithSuccess(bool success);
    // "<name> Completed" or "<name> Failed", with the description below.
    void sendFinishNotification(const QString& description, bool success);
    // The reason a failed run's command-line request prints: the one set, else the description of the
    // first "Failed" notification; empty when neither is there.
    const QString& failureReason() const { return m_failureReason; }
    // For a run whose notification names the failure only and whose alert has already told the user
    // why: the reason for the command line, and no second alert where notifications cannot be shown.
    // The first reason given stays; an empty one changes nothing.
    void setFailureReasonShownInAlert(const QString& reason);

private:
    std::shared_ptr<ActionInfo> m_actionInfo;
    std::shared_ptr<TaskStatus> m_taskStatus;
    QString m_failureReason;
    bool m_failureShownInAlert = false;
};
