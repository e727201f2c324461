/*
 * Measures how long a process takes to answer a small D-Bus call, over and over, from a thread of
 * its own. ask times each call and reads the run time of the process's main thread on both sides
 * of it, which tells a busy thread from a waiting one. The results gather in m_span, which ask
 * fills and take empties, both under m_mutex.
 */
#include "MainLoopProbe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kInterval {2};
constexpr int kAnswerLimitMilliseconds = 30000;

// Nanoseconds the thread has run, the first figure of its schedstat; 0 when it cannot be read.
qint64 runNanoseconds(const QString& schedStatPath)
{
    QFile file(schedStatPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().split(' ').value(0).toLongLong();
}

} // namespace

MainLoopProbe::MainLoopProbe(const QString& busAddress, qint64 processId)
    : m_schedStatPath(QStringLiteral("/proc/%1/task/%1/schedstat").arg(processId))
    , m_thread(QThread::create([this, busAddress] { ask(busAddress); }))
{
    // Started here and not in the initializer list, so the thread finds all members set.
    m_thread->start();
}

MainLoopProbe::~MainLoopProbe()
{
    // The flag is looked at between calls, so an unanswered call can hold up the destructor for as
    // long as its 30-second limit.
    m_stopping = true;
    m_thread->wait();
}

MainLoopProbe::Span MainLoopProbe::take()
{
    const std::lock_guard lock(m_mutex);
    // Handing out the span resets it, so each one holds the calls completed since the previous
    // take.
    return std::exchange(m_span, {});
}

void MainLoopProbe::ask(const QString& busAddress)
{
    const QString name = QStringLiteral("bench-main-loop-probe");
    {
        QDBusConnection connection = QDBusConnection::connectToBus(busAddress, name);
        const QDBusMessage request = QDBusMessage::createMethodCall(
            QStringLiteral("com.velmora.Quillbin"), QStringLiteral("/com/velmora/Quillbin/Services"),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        QElapsedTimer clock;
        clock.start();
        while (!m_stopping) {
            const qint64 sent = clock.nsecsElapsed();
            const qint64 ranBefore = runNanoseconds(m_schedStatPath);
            const QDBusMessage reply = connection.call(request, QDBus::Block, kAnswerLimitMilliseconds);
            const qint64 waited = clock.nsecsElapsed() - sent;
            const qint64 ran = runNanoseconds(m_schedStatPath) - ranBefore;
            {
                const std::lock_guard lock(m_mutex);
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    ++m_span.failures;
                } else {
                    ++m_span.answers;
                    // busyMilliseconds belongs to the longest call and is no maximum of its own:
                    // 12 ms waited with 9 ms run gives way only to a longer wait.
                    if (double(waited) / 1e6 > m_span.longestMilliseconds) {
                        m_span.longestMilliseconds = double(waited) / 1e6;
                        m_span.busyMilliseconds = double(ran) / 1e6;
                    }
                }
            }
            std::this_thread::sleep_for(kInterval);
        }
    }
    // The inner block has destroyed the connection object by now; a named connection closes only
    // once no object refers to it.
    QDBusConnection::disconnectFromBus(name);
}
