/*
 * Checks how NetworkMonitor turns NetworkManager's state into connected or not, against a fake
 * manager on a test bus. The fake and the monitors use separately named connections, so states
 * travel over the bus and arrive through the event loop; tests therefore wait after an
 * announcement. The mapping from state number to connected is tested by itself, without a bus.
 */
#include "platform/os/NetworkMonitor.h"

#include "../ScopedEnvironmentVariable.h"
#include "support/SessionBusTest.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// The interface name below also serves as the service name that the fake claims.
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kInterface = QStringLiteral("org.freedesktop.NetworkManager");

// NetworkManager as the monitor sees it: its State property and StateChanged signal.
class FakeNetworkManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ state)
public:
    FakeNetworkManager(const QDBusConnection& bus, uint state)
        : m_bus(bus)
        , m_state(state)
    {
        // The object is registered before the name, so whoever sees the name appear finds the
        // object behind it. If the object fails, the name is not claimed.
        m_registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllProperties)
            && m_bus.registerService(kInterface);
    }
    ~FakeNetworkManager() override
    {
        // The reverse of the constructor's order: the name goes first, so it is never held without
        // an object.
        m_bus.unregisterService(kInterface);
        m_bus.unregisterObject(kPath);
    }

    bool isRegistered() const { return m_registered; }
    uint state() const { return m_state; }
    void announce(uint state)
    {
        // The property changes before the signal is sent, so a listener that reads State on
        // hearing it gets the new value.
        m_state = state;
        // The signal is built by hand because only the properties of this object are exported.
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("StateChanged"));
        signal << state;
        m_bus.send(signal);
    }

private:
    QDBusConnection m_bus;
    uint m_state;
    bool m_registered = false;
};

class NetworkMonitorTest : public SessionBusTest
{
};

TEST_F(NetworkMonitorTest, FollowsNetworkManagersStateFromConnectedAtFirst)
{
    // State 20 counts as not connected, so the first answer differs from the monitor's initial
    // assumption and must show as a change.
    FakeNetworkManager manager(m_bus.connect("manager"), 20);
    ASSERT_TRUE(manager.isRegistered());
    NetworkMonitor monitor(m_bus.connect("application"));
    EXPECT_TRUE(monitor.isConnected()) << "connected until the first answer";
    QList<bool> changes;
    // Connected before the event loop runs again, so the change caused by the first answer is
    // recorded too.
    QObject::connect(&monitor, &NetworkMonitor::connectedChanged, [&](bool connected) { changes.append(connected); });

    ASSERT_TRUE(waitFor([&] { return !monitor.isConnected(); }));
    manager.announce(70);
    ASSERT_TRUE(waitFor([&] { return monitor.isConnected(); }));
    manager.announce(40);
    ASSERT_TRUE(waitFor([&] { return !monitor.isConnected(); }));
    manager.announce(50);
    ASSERT_TRUE(waitFor([&] { return monitor.isConnected(); }));
    // One entry for each change and no repeats: 20 gives false, 70 true, 40 false and 50 true.
    EXPECT_EQ(changes, (QList<bool> {false, true, false, true}));
}

TEST_F(NetworkMonitorTest, WithoutNetworkManagerItStaysConnected)
{
    NetworkMonitor monitor(m_bus.connect("application"));
    // The bus's own answer to a name nobody owns is the event that would have changed it.
    QDBusConnection probe = m_bus.connect("probe");
    // The call blocks until the bus replies. An error is required, which confirms that no
    // NetworkManager owns the name on this bus.
    const QDBusMessage reply = probe.call(QDBusMessage::createMethodCall(
        kInterface, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get")));
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    // Delivers what has reached the application meanwhile, so that the monitor has had its chance
    // to change.
    QCoreApplication::processEvents();
    EXPECT_TRUE(monitor.isConnected());
}

TEST_F(NetworkMonitorTest, TheEnvironmentCanForceItOffline)
{
    // State 70 counts as connected, so only the variable can explain a monitor that is offline.
    FakeNetworkManager manager(m_bus.connect("manager"), 70);
    // Set before the monitor is constructed, and changed again before the follower is.
    const ScopedEnvironmentVariable offline(NetworkMonitor::kForceOfflineVariable, "1");
    NetworkMonitor monitor(m_bus.connect("application"));
    EXPECT_FALSE(monitor.isConnected());
    manager.announce(70);
    // A second monitor, not forced, hears the announcement; the forced one stays offline.
    const ScopedEnvironmentVariable online(NetworkMonitor::kForceOfflineVariable, "");
    NetworkMonitor follower(m_bus.connect("follower"));
    bool followerHeard = false;
    QObject::connect(&follower, &NetworkMonitor::connectedChanged, [&](bool) { followerHeard = true; });
    // The manager stood at 70 until now, so 20 is a change that the follower has to report.
    manager.announce(20);
    ASSERT_TRUE(waitFor([&] { return followerHeard; }));
    EXPECT_FALSE(monitor.isConnected());
}

struct StateCase
{
    uint state;
    bool connected;
};

class NetworkManagerStates : public testing::TestWithParam<StateCase>
{
};

TEST_P(NetworkManagerStates, OnlyAConnectionOrAnUnknownStateCounts)
{
    EXPECT_EQ(NetworkMonitor::isConnectedState(GetParam().state), GetParam().connected);
}

// State 0 counts as connected, 10 to 40 do not, and 50 upwards do. The value 80 lies above the
// states NetworkManager defines and pins down that the upper range is open.
INSTANTIATE_TEST_SUITE_P(NMState,
                         NetworkManagerStates,
                         testing::Values(StateCase {0, true},
                                         StateCase {10, false},
                                         StateCase {20, false},
                                         StateCase {30, false},
                                         StateCase {40, false},
                                         StateCase {50, true},
                                         StateCase {60, true},
                                         StateCase {70, true},
                                         StateCase {80, true}));

} // namespace

#include "NetworkMonitorTest.moc"
