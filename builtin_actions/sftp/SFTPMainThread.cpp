#include "SFTPMainThread.h"

#include "engine/timing/DelayScheduler.h"
#include "platform/gui/AlertHelper.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <future>
#include <memory>

namespace SFTPMainThread {

using namespace std::chrono_literals;

void post(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void showCriticalAlertLater(const QString& title, const QString& message)
{
    post([title, message] {
        DelayScheduler::shared().schedule(500ms, QCoreApplication::instance(), [title, message] {
            AlertHelper::showCriticalAlertWithTitle(title, message);
        });
    });
}

bool ask(std::function<void(std::function<void(bool answer)> answer)> question)
{
    // Shared with the main thread, where the answer may come after this thread stopped waiting.
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = promise->get_future();
    const auto answer = [promise](bool value) {
        promise->set_value(value);
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (QThread::currentThread() == application->thread()) {
        // The main thread cannot wait for an alert it has to show itself: only an answer given at
        // once counts, anything later is a refusal.
        question(answer);
        return answered.wait_for(0s) == std::future_status::ready && answered.get();
    }
    post([question = std::move(question), answer] { question(answer); });
    try {
        return answered.get();
    } catch (const std::future_error&) {
        // The question went unanswered (the application quit first): nothing was agreed to.
        return false;
    }
}

} // namespace SFTPMainThread
