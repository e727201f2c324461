/*
 * Collects calls in a list as the shared scheduler; a run for one delay takes out its matches and
 * leaves the rest waiting.
 */
#include "RecordingScheduler.h"

#include <algorithm>

RecordingScheduler::RecordingScheduler()
    : m_installed(DelayScheduler::replaceShared(*this))
{
}

void RecordingScheduler::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function)
{
    m_calls.push_back({delay, context, std::move(function)});
}

int RecordingScheduler::runScheduled(std::chrono::milliseconds delay)
{
    std::vector<Call> due;
    const auto split = std::stable_partition(m_calls.begin(), m_calls.end(),
                                             [delay](const Call& call) { return call.delay != delay; });
    // Due calls leave the list before any of them runs, so one that schedules again, even with the
    // same delay, waits for the next run.
    std::move(split, m_calls.end(), std::back_inserter(due));
    m_calls.erase(split, m_calls.end());
    for (const Call& call : due)
        if (call.context)
            call.function();
    // Calls skipped because their context is gone are counted too.
    return static_cast<int>(due.size());
}

int RecordingScheduler::pending(std::chrono::milliseconds delay) const
{
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [delay](const Call& call) { return call.delay == delay; }));
}
