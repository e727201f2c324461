#pragma once

#include "engine/task/Task.h"
#include "platform/core/SharedInstance.h"

#include <QList>
#include <QObject>

// The script tasks that are running, in the order they started. The list keeps each task alive from
// the start of its run, while its secret is read from the keyring, until its runner has finished it
// (or the run was refused), and deletes the task's description file when it leaves. Main thread only.
class TasksController : public QObject, public SharedInstance<TasksController>
{
    Q_OBJECT
public:
    static TasksController& sharedTasksController() { return shared(); }

    // Drops the cached action catalogue and lists the task; once its description is gathered (which
    // for a secret in the keyring takes until the keyring answers), gives the console a copy of the
    // task for running it again, writes the task description file and, when that worked, starts its
    // runner, else takes it off the list again.
    void runTask(const TaskPtr& task);
    void addTask(const TaskPtr& task);
    // Deletes the task's description file, takes it off the list and posts "QBAllTasksCompleted" when
    // no task is left.
    void removeTask(const TaskPtr& task);
    bool hasTasks() const { return !m_tasks.isEmpty(); }
    const QList<TaskPtr>& tasks() const { return m_tasks; }

private:
    friend class SharedInstance<TasksController>;
    TasksController();
    void startDescribedTask(const TaskPtr& task, const std::optional<QString>& taskDescription);
    // The application is quitting: every running script is stopped and its description file deleted.
    void stopAllTasks();

    QList<TaskPtr> m_tasks;
};
