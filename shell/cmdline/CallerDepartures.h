#pragma once

#include <QDBusServiceWatcher>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

class QDBusConnection;

// Which command-line tools have left the bus while their requests waited to be handled. Nobody waits
// for the answers of a tool that quit or was stopped, so its requests that have not started are
// dropped: a script that sends thousands of them and quits must not keep the application at work for
// half an hour. Departures are heard on the bridge's thread, whose event loop stays free while the
// main thread works through earlier requests.
class CallerDepartures : public QObject
{
public:
    explicit CallerDepartures(const QDBusConnection& connection, QObject* parent = nullptr);

    // On the bridge's thread, as a request of the caller (its unique bus name) arrives.
    void requestArrived(const QString& caller);
    // On the main thread, as one of the caller's requests is taken up: false when the caller has left
    // since, so the request is dropped.
    bool takeRequest(const QString& caller);

private:
    void callerLeft(const QString& caller);

    QDBusServiceWatcher m_watcher;
    QMutex m_mutex;
    // Requests that arrived and were not taken up yet, by caller.
    QHash<QString, int> m_waiting;
    // Callers gone while requests of theirs waited; forgotten once the last of those is dropped.
    QSet<QString> m_departed;
};
