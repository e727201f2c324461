#pragma once

#include "cli/bridge/ResponseHandler.h"
#include "cli/bridge/RunningHandler.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusPendingCallWatcher;

// Sends one request to the running application and follows it to its end. It talks only to the
// process that owns the application's bus name when the request leaves, and listens only to the
// replies carrying this request's id, subscribing before the call so that no reply can slip by.
class BridgeClient : public QObject
{
    Q_OBJECT

public:
    explicit BridgeClient(QDBusConnection connection, QObject* parent = nullptr);

    // Sends the request with a fresh request id; finished() later gives the exit status.
    void submit(QVariantMap request);

signals:
    void finished(int exitStatus);

private:
    bool subscribe(const QString& owner);
    void handleSubmitReply(QDBusPendingCallWatcher* watcher);
    void handleFinish(bool success);
    void handleOwnerLost();
    void checkAnswer();
    void finish(int exitStatus);

    QDBusConnection m_connection;
    QString m_requestId;
    RunningHandler m_runningHandler;
    ResponseHandler m_responseHandler;
    QDBusServiceWatcher m_ownerWatcher;
    bool m_finished = false;
};
