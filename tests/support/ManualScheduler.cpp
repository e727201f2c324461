/*
 * Keeps scheduled calls in an unsorted list and runs them on the caller's stack: advance() fires
 * the due ones singly through fireNext(), which first moves the virtual time to the call's own.
 */
#include "ManualScheduler.h"

#include <algorithm>

ManualScheduler::ManualScheduler()
    : m_installed(DelayScheduler::replaceShared(*this))
{
}

void ManualScheduler::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function)
{
    m_calls.push_back({m_now + delay, m_nextSerial++, context, std::move(function)});
}

std::vector<ManualScheduler::Call>::iterator ManualScheduler::earliest()
{
    // Calls due at the same time run in the order they were scheduled.
    return std::min_element(m_calls.begin(), m_calls.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.serial < b.serial;
    });
}

void ManualScheduler::advance(std::chrono::milliseconds delay)
{
    const std::chrono::milliseconds target = m_now + delay;
    while (!m_calls.empty() && earliest()->due <= target)
        fireNext();
    m_now = target;
}

bool ManualScheduler::fireNext()
{
    if (m_calls.empty())
        return false;
    const auto found = earliest();
    // Taken out of the list before it runs, as the function may schedule more and so invalidate
    // the iterator.
    Call call = std::move(*found);
    m_calls.erase(found);
    m_now = std::max(m_now, call.due);
    // A call whose context is gone, or was null from the start, is dropped but still counts as
    // fired.
    if (call.context)
        call.function();
    return true;
}
