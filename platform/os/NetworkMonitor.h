#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

// Whether this machine has a usable network path, as NetworkManager tells it over the system bus. The
// answer starts as connected and stays so while nothing is known (no NetworkManager, no answer yet, a
// state it does not name), so a machine without it is never shown as offline. Setting the environment
// variable QUILLBIN_FORCE_OFFLINE to 1 keeps it offline whatever the network does, for tests and for a
// user who wants no request made. Main thread only.
//
// NetworkManager and not Qt's own network information: that would load Qt's network library into an
// idle application, which only the HTTP client's module may do.
class NetworkMonitor : public QObject
{
    Q_OBJECT
public:
    static inline const char* const kForceOfflineVariable = "QUILLBIN_FORCE_OFFLINE";

    // Starts following NetworkManager on that bus at once.
    explicit NetworkMonitor(const QDBusConnection& bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    bool isConnected() const { return m_isConnected; }

    // Whether NetworkManager's state (its NMState numbers) leaves a usable path: a local, site or global
    // connection, or a state it cannot name.
    static bool isConnectedState(uint state);

signals:
    void connectedChanged(bool isConnected);

private slots:
    void handleStateChanged(uint state);

private:
    void setConnected(bool isConnected);

    QDBusConnection m_bus;
    bool m_isConnected = true;
    bool m_forcedOffline = false;
};
