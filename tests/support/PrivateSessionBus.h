#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

// A D-Bus daemon of the test's own, so that a test can own well-known names (a fake notification
// server) without meeting other test programs that run at the same time on the session bus.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection to the bus under a name of its own.
    QDBusConnection connect(const QString& connectionName);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connectionNames;
};
