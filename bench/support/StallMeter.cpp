/*
 * Keeps the widest gap between timer ticks; a stall shows only once the tick after it has run.
 */
#include "StallMeter.h"

#include <algorithm>

StallMeter::StallMeter()
{
    m_clock.start();
    m_ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_lastTick);
        m_lastTick = now;
    });
    m_ticker.start(1);
}
