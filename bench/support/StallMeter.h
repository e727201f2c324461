#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest time the event loop of this thread went without turning, while the meter lives: a timer
// due every millisecond notes the gaps between its ticks. Beside it, the most processor time the
// thread used within one gap: on a machine shared with other work, a long gap in which the thread
// hardly ran was the scheduler's, not the program's.
class StallMeter
{
public:
    StallMeter();

    double longestMilliseconds() const { return double(m_longest) / 1e6; }
    double longestBusyMilliseconds() const { return double(m_longestBusy) / 1e6; }
    double elapsedSeconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
    qint64 m_cpuAtLastTick = 0;
    qint64 m_longestBusy = 0;
};
