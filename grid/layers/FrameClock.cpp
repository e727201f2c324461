/*
 * Gives the milliseconds since its construction and, while ticking is on, passes the timer's
 * timeouts on as ticked().
 */
#include "FrameClock.h"

FrameClock::FrameClock(QObject* parent)
    : AnimationClock(parent)
{
    m_elapsed.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kFrameInterval);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::ticked);
}

std::chrono::milliseconds FrameClock::now() const
{
    return std::chrono::milliseconds(m_elapsed.elapsed());
}

void FrameClock::setTicking(bool ticking)
{
    // Starting a running timer restarts its interval, so repeated requests must not reach it or
    // they would delay the tick.
    if (ticking && !m_timer.isActive())
        m_timer.start();
    else if (!ticking)
        m_timer.stop();
}
