#include "TasksController.h"

#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/task/CommandLineReplyTarget.h"
#include "engine/task/TaskConsole.h"
#include "engine/task/TaskRunner.h"
#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>

TasksController::TasksController()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &TasksController::stopAllTasks);
}

void TasksController::runTask(const TaskPtr& task)
{
    // This very task is still waiting for its secret: one start is enough.
    if (m_tasks.contains(task))
        return;
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    addTask(task);
    task->generateTaskDescription(false, [this, task](const std::optional<QString>& taskDescription) {
        startDescribedTask(task, taskDescription);
    });
}

void TasksController::startDescribedTask(const TaskPtr& task, const std::optional<QString>& taskDescription)
{
    // The application began to quit while the keyring was asked, and stopAllTasks() let the run go.
    if (!m_tasks.contains(task))
        return;
    TaskConsole::shared().setLastRunTask(task->copy());
    const std::optional<QString> path
        = taskDescription ? task->writeTaskDescriptionFile(*taskDescription) : std::nullopt;
    if (!path) {
        // No runner will ever end this run, so the waiting tool learns why now.
        if (const std::shared_ptr<CommandLineReplyTarget>& origin = task->commandLineOrigin()) {
            origin->sendResponse(QStringLiteral("Error: ") + task->refusalReason());
            origin->sendFinish(false);
        }
        removeTask(task);
        return;
    }
    task->setTaskDescriptionPath(*path);
    // The runner ends its own run; it goes once the event loop is back in control.
    const std::shared_ptr<TaskRunner> runner(new TaskRunner(task), [](TaskRunner* ended) { ended->deleteLater(); });
    // Weakly, as the task owns the runner that keeps this connection.
    connect(runner.get(), &TaskRunner::runEnded, this, [this, weak = std::weak_ptr<Task>(task)] {
        if (const TaskPtr finished = weak.lock())
            removeTask(finished);
    });
    task->setTaskRunner(runner);
    task->appendDebugConsoleInfo();
    runner->run();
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
        NotificationCenter::defaultCenter().post(NotificationNames::kAllTasksCompleted);
}

void TasksController::stopAllTasks()
{
    for (const TaskPtr& task : std::exchange(m_tasks, {})) {
        if (task->taskRunner())
            task->taskRunner()->cancelTask();
        task->cleanup();
    }
}
