#include "SFTPMainThread.h"

#include "engine/timing/DelayScheduler.h"
#include "platform/widgets/AlertHelper.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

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

bool ask(const std::function<bool()>& question)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (QThread::currentThread() == application->thread())
        return question();
    bool answer = false;
    QMetaObject::invokeMethod(
        application, [&answer, &question] { answer = question(); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace SFTPMainThread
