#pragma once

#include "engine/timing/DelayScheduler.h"

#include <QPointer>

#include <chrono>
#include <vector>

// A virtual clock for code that schedules through DelayScheduler: it installs itself while it lives,
// and scheduled functions run only when the test moves the clock on.
class ManualScheduler : public DelayScheduler
{
public:
    ManualScheduler();

    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function) override;

    std::chrono::milliseconds now() const { return m_now; }
    bool hasPending() const { return !m_calls.empty(); }
    // Moves the clock on, calling every function that falls due on the way, in time order.
    void advance(std::chrono::milliseconds delay);
    // Moves the clock to the earliest pending function and calls it; false when none is pending.
    bool fireNext();

private:
    struct Call
    {
        std::chrono::milliseconds due;
        quint64 serial;
        QPointer<QObject> context;
        std::function<void()> function;
    };

    std::vector<Call>::iterator earliest();

    std::chrono::milliseconds m_now {0};
    quint64 m_nextSerial = 0;
    std::vector<Call> m_calls;
    DelayScheduler::Replacement m_installed;
};
