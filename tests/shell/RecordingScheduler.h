#pragma once

#include "engine/timing/DelayScheduler.h"

#include <QPointer>

#include <chrono>
#include <vector>

// Takes the place of the timer while it lives: delayed work is only recorded, and runs when the test
// says so, so nothing waits for real time.
class RecordingScheduler : public DelayScheduler
{
public:
    RecordingScheduler();

    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function) override;

    // Runs, in the order they were scheduled, the pending functions of exactly that delay; answers
    // how many were pending.
    int runScheduled(std::chrono::milliseconds delay);
    int pending(std::chrono::milliseconds delay) const;

private:
    struct Call
    {
        std::chrono::milliseconds delay;
        QPointer<QObject> context;
        std::function<void()> function;
    };

    std::vector<Call> m_calls;
    DelayScheduler::Replacement m_installed;
};
