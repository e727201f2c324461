#include "TaskStatus.h"

#include "engine/task/CancellableAction.h"
#include "engine/task/TaskOutputHandler.h"
#include "engine/task/TaskRunner.h"
#include "engine/task/TaskStatusController.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/NotificationCenter.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr auto kFadeDuration = 250ms;
}

void TaskStatus::cancel()
{
    if (m_taskFinishing)
        return;
    if (m_taskRunner) {
        m_taskRunner->taskOutputHandler()->completeTaskWithCancel(true);
        m_taskRunner->cancelTask();
        return;
    }
    if (m_builtInAction)
        std::exchange(m_builtInAction, nullptr)->cancel();
    finishWithFade(true);
    NotificationCenter::defaultCenter().post(QStringLiteral("QBTaskShowExitStatus"),
                                             {{QStringLiteral("success"), false}});
}

void TaskStatus::setStatusText(const QString& text)
{
    m_statusText = text;
    emit statusTextChanged(text);
}

void TaskStatus::setIndeterminate(bool indeterminate)
{
    m_indeterminate = indeterminate;
    emit indeterminateChanged(indeterminate);
}

void TaskStatus::setProgress(double progress)
{
    m_progress = progress;
    emit progressChanged(progress);
    TaskStatusController::sharedTaskStatusController().updateOverallProgress();
}

void TaskStatus::finishWithFade(bool fade)
{
    if (m_taskFinishing)
        return;
    m_taskFinishing = true;
    emit finishing(fade);
    // The list keeps the row until it has gone; the row itself is the timer's context.
    DelayScheduler::shared().schedule(fade ? kFadeDuration : 0ms, this, [this] { moveTasksUp(); });
}

void TaskStatus::moveTasksUp()
{
    // Keeps this row alive until the end, whoever else lets go of it meanwhile.
    const std::shared_ptr<TaskStatus> self = shared_from_this();
    TaskStatusController& controller = TaskStatusController::sharedTaskStatusController();
    const qsizetype position = controller.getTaskPosition(this);
    if (position >= 0)
        emit controller.taskRemoved(this, position);
    controller.destroyTask(this);
}
