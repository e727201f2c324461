#pragma once

#include "platform/core/SharedInstance.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// Runs a function on the main thread after a delay ("0.2 s later", "at the next turn of the event
// loop" for a delay of 0). Code with timing rules schedules through the shared scheduler, so tests
// can put a virtual clock in its place and never wait for real time.
class DelayScheduler : public SharedInstance<DelayScheduler>
{
public:
    virtual ~DelayScheduler() = default;

    // The function is dropped, never called, when the context object is destroyed first.
    virtual void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function) = 0;

    // The scheduler on QTimer.
    static std::unique_ptr<DelayScheduler> makeShared();
};
