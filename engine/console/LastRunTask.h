#pragma once

#include <QCoreApplication>

#include <memory>

class Task;

// What the action console's Edit Last Action and Rerun Last Task buttons act on: a copy of the task
// started last. Main thread only.
class LastRunTask
{
    Q_DECLARE_TR_FUNCTIONS(LastRunTask)
public:
    void set(std::shared_ptr<Task> task) { m_task = std::move(task); }
    const std::shared_ptr<Task>& task() const { return m_task; }

    // Opens the script of the last run's action; nothing without a last run.
    void editScript() const;
    // Runs the last task again. False, after an alert saying why, when it can no longer run: its grid
    // action, the path that refers to or its action bundle is gone.
    bool rerun() const;

private:
    std::shared_ptr<Task> m_task;
};
