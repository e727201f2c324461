/*
 * Counts the requests of each caller that wait to be handled and remembers which of those callers
 * have left the bus. requestArrived() raises the count, takeRequest() lowers it once per request,
 * and callerLeft() marks a caller that still has some waiting. The mutex guards both tables, since
 * arrivals and take-ups come from different threads.
 */
#include "CallerDepartures.h"

#include "platform/core/Logging.h"

#include <QMutexLocker>

CallerDepartures::CallerDepartures(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_watcher(QString(), connection, QDBusServiceWatcher::WatchForUnregistration)
{
    // moveToThread() takes children along, so as a child the watcher follows this object to the
    // bridge's thread.
    m_watcher.setParent(this);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &CallerDepartures::callerLeft);
}

void CallerDepartures::requestArrived(const QString& caller)
{
    QMutexLocker locker(&m_mutex);
    // A unique name never comes back once gone, so each is watched from its first request until then.
    if (!m_watcher.watchedServices().contains(caller))
        m_watcher.addWatchedService(caller);
    ++m_waiting[caller];
}

bool CallerDepartures::takeRequest(const QString& caller)
{
    QMutexLocker locker(&m_mutex);
    // Read before the cleanup below: with 2 requests waiting at the departure, both calls return
    // false, and the second also erases the count and the mark.
    const bool departed = m_departed.contains(caller);
    const auto waiting = m_waiting.find(caller);
    if (waiting != m_waiting.end() && --waiting.value() <= 0) {
        m_waiting.erase(waiting);
        m_departed.remove(caller);
    }
    return !departed;
}

void CallerDepartures::callerLeft(const QString& caller)
{
    m_watcher.removeWatchedService(caller);
    QMutexLocker locker(&m_mutex);
    const int waiting = m_waiting.value(caller);
    if (waiting == 0)
        return;
    m_departed.insert(caller);
    qCInfo(lcShell).noquote() << QStringLiteral(
                                     "The command-line tool %1 left with %2 request(s) waiting: they are dropped")
                                     .arg(caller)
                                     .arg(waiting);
}
