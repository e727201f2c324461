/*
 * Keeps one yes-or-no answer about the network, fed over D-Bus by the StateChanged signal and by a
 * single read of the State property at construction. Both go through handleStateChanged, which
 * turns the number into a bool, and setConnected, which stores it and emits only on a change. When
 * offline is forced, neither source is set up and the answer stays false.
 */
#include "NetworkMonitor.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kInterface = QStringLiteral("org.freedesktop.NetworkManager");

// NMState: asleep 10, disconnected 20, disconnecting 30, connecting 40, local 50, site 60, global 70.
constexpr uint kStateUnknown = 0;
constexpr uint kStateConnectedLocal = 50;

} // namespace

NetworkMonitor::NetworkMonitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_forcedOffline(qEnvironmentVariable(kForceOfflineVariable) == QLatin1String("1"))
{
    if (m_forcedOffline) {
        m_isConnected = false;
        return;
    }
    if (!m_bus.isConnected())
        return;
    // Subscribed before the property is asked for, so a change that happens during the call is not
    // missed.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("StateChanged"), this, SLOT(handleStateChanged(uint)));
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("State");
    // Only a NetworkManager that already runs is asked; without one the machine counts as connected.
    get.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // An error reply, such as the one for a service that is not running, leaves the answer as
        // it was.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        // Properties.Get returns the value inside a D-Bus variant, which has to be opened before
        // the number can be read.
        const QVariant state = reply.arguments().constFirst().value<QDBusVariant>().variant();
        if (state.canConvert<uint>())
            handleStateChanged(state.toUInt());
    });
}

// Connecting (40) is below 50 and gives false; 50, 60, 70 and the unknown 0 give true.
bool NetworkMonitor::isConnectedState(uint state)
{
    // A state newer than those above is one this code cannot name: connected, like an unknown one.
    return state == kStateUnknown || state >= kStateConnectedLocal;
}

void NetworkMonitor::handleStateChanged(uint state)
{
    setConnected(isConnectedState(state));
}

void NetworkMonitor::setConnected(bool isConnected)
{
    // A move from 60 to 70 leaves the answer true, so listeners hear nothing.
    if (m_forcedOffline || isConnected == m_isConnected)
        return;
    m_isConnected = isConnected;
    emit connectedChanged(m_isConnected);
}
