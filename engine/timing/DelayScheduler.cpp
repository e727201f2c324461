/*
 * Backs the shared scheduler with single-shot Qt timers; giving QTimer the context is what drops a
 * call whose context has died.
 */
#include "DelayScheduler.h"

#include <QTimer>

namespace {

class TimerScheduler : public DelayScheduler
{
public:
    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function) override
    {
        QTimer::singleShot(delay, context, std::move(function));
    }
};

} // namespace

std::unique_ptr<DelayScheduler> DelayScheduler::makeShared()
{
    return std::make_unique<TimerScheduler>();
}
