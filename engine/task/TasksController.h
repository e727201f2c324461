#pragma once

#include "engine/task/Task.h"
#include "platform/core/SharedInstance.h"

#include <QList>
#include <QObject>

// The script tasks that are running, in the order they started. The list keeps each task alive from
// the start of its run until its runner has finished it, and deletes the task's description file when
// it leaves. Main thread only.
class TasksController : public QObject, public SharedInstance<TasksController>
{
    Q_OBJECT
public:
    static TasksController& sharedTasksController() { return shared(); }

    // Drops the cached action catalogue, gives the console a copy of the task for running it again,
    // writes the task description file and, when that worked, lists the task and starts its runner.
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
    // The application is quitting: every running script is stopped and its description file deleted.
    void stopAllTasks();

    QList<TaskPtr> m_tasks;
};
