#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest time between two turns of the main loop while it lives, from a 1 ms timer.
class StallMeter
{
public:
    StallMeter();

    double longestMilliseconds() const { return double(m_longest) / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
};
