#include "TasksController.h"

#include "engine/task/TaskRunner.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>

TasksController::TasksController()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &TasksController::stopAllTasks);
}

void TasksController::addTask(const TaskPtr& task)
{
    m_tasks.append(task);
}

void TasksController::removeTask(const TaskPtr& task)
{
    task->cleanup();
    m_tasks.removeAll(task);
    if (m_tasks.isEmpty())
        NotificationCenter::defaultCenter().post(QStringLiteral("QBAllTasksCompleted"));
}

void TasksController::stopAllTasks()
{
    for (const TaskPtr& task : std::exchange(m_tasks, {})) {
        if (task->taskRunner())
            task->taskRunner()->cancelTask();
        task->cleanup();
    }
}
