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

DelayScheduler*& installedScheduler()
{
    static DelayScheduler* scheduler = nullptr;
    return scheduler;
}

} // namespace

DelayScheduler& DelayScheduler::shared()
{
    static TimerScheduler timerScheduler;
    DelayScheduler* installed = installedScheduler();
    return installed ? *installed : timerScheduler;
}

void DelayScheduler::setShared(DelayScheduler* scheduler)
{
    installedScheduler() = scheduler;
}
