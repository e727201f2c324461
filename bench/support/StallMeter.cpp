#include "StallMeter.h"

#include <algorithm>
#include <ctime>

namespace {

qint64 threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

StallMeter::StallMeter()
{
    m_clock.start();
    m_cpuAtLastTick = threadCpuNanoseconds();
    m_ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNanoseconds();
        m_longest = std::max(m_longest, now - m_lastTick);
        m_longestBusy = std::max(m_longestBusy, cpu - m_cpuAtLastTick);
        m_lastTick = now;
        m_cpuAtLastTick = cpu;
    });
    m_ticker.start(1);
}
