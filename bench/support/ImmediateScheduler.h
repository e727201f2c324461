#pragma once

#include "engine/timing/DelayScheduler.h"

#include <QObject>

// Runs every delayed call at the next turn of the event loop, so a run's end takes no real 0.2 s.
class ImmediateScheduler : public DelayScheduler
{
public:
    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function) override;
};
