/*
 * Shows a change at once and lets pauseEnded replay changes made meanwhile through frameChanged,
 * which opens a new pause.
 */
#include "StatusItemFramePacer.h"

#include "engine/timing/DelayScheduler.h"

StatusItemFramePacer::StatusItemFramePacer(std::function<void()> showFrame, QObject* parent)
    : QObject(parent)
    , m_showFrame(std::move(showFrame))
{
}

void StatusItemFramePacer::frameChanged()
{
    if (m_pausing) {
        m_changedWhilePausing = true;
        return;
    }
    m_showFrame();
    m_pausing = true;
    DelayScheduler::shared().schedule(kMinimumInterval, this, [this] { pauseEnded(); });
}

void StatusItemFramePacer::pauseEnded()
{
    // Cleared first, or frameChanged would only set the flag again.
    m_pausing = false;
    if (std::exchange(m_changedWhilePausing, false))
        frameChanged();
}
