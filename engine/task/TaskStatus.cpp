#include "TaskStatus.h"

#include "engine/NotificationNames.h"
#include "engine/task/CancellableAction.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/NotificationCenter.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr auto kFadeDuration = 250ms;
}

void TaskStatus::cancel()
{
    if (m_taskFinishing)
        return;
    if (m_cancellableAction)
        std::exchange(m_cancellableAction, nullptr)->cancel();
    // A script task's runner has ended the row with the task's own exit status.
    if (m_taskFinishing)
        return;
    finishWithFade(true);
    NotificationCenter::defaultCenter().post(NotificationNames::kTaskShowExitStatus,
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
}

void TaskStatus::finishWithFade(bool fade)
{
    if (m_taskFinishing)
        return;
    m_taskFinishing = true;
    emit finishing(fade);
    // The list keeps the row until it has gone; the row itself is the timer's context.
    DelayScheduler::shared().schedule(fade ? kFadeDuration : 0ms, this, [this] { emit faded(); });
}
