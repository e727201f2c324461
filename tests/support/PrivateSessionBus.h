#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A D-Bus daemon of the test's own, so that a test can own well-known names (a fake notification
// server) without meeting other test programs that run at the same time on the session bus.
class PrivateSessionBus
{
public:
    enum class Access {
        ThisUser, // as a session bus is: only this user connects
        AnyUser, // any user connects, as root can arrange: for tests of refusing another user's calls
    };

    // Listening where a D-Bus listen address says ("unix:path=..."), or where a session bus listens.
    // With a service folder, the bus starts on demand the services of that folder's .service files and
    // no other, none of those the machine has installed; without, those a session bus finds.
    explicit PrivateSessionBus(Access access = Access::ThisUser,
                               const QString& listenAddress = {},
                               const QString& serviceFolder = {});
    ~PrivateSessionBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection to the bus under a name of its own.
    QDBusConnection connect(const QString& connectionName);

private:
    QTemporaryDir m_configurationFolder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connectionNames;
};
