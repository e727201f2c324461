/*
 * Checks the desktop that the tests share, then starts the application on it and stops it at the
 * end. The desktop is checked first, as the start needs the display's name and waits for the panel
 * to receive one tray item.
 */
#include "ManagedDesktopTest.h"

#include "support/WaitFor.h"

#include <QDBusConnectionInterface>
#include <QProcess>

void ManagedDesktopTest::TearDown()
{
    // A test that looks at the whole log has stopped it already.
    if (m_application.isRunning()) {
        EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    }
}

void ManagedDesktopTest::assertDesktopRunning()
{
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(m_windowManager.isRunning());
    ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start";
    ASSERT_TRUE(m_panel.isRegistered());
}

void ManagedDesktopTest::startOnDisplay()
{
    m_application.useX11Display(m_display.name());
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return m_panel.registeredItems().size() == 1; }));
}

bool ManagedDesktopTest::startKeyring()
{
    QProcess keyring;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
    keyring.setProcessEnvironment(environment);
    keyring.start("gnome-keyring-daemon", {"--unlock", "--components=secrets"});
    if (!keyring.waitForStarted())
        return false;
    keyring.write("pw");
    // The daemon reads the password up to the end of its input, so the channel must be closed.
    keyring.closeWriteChannel();
    // The started process ends once the daemon runs in the background; QProcess would kill one
    // still running when this function returns.
    if (!waitFor([&] { return keyring.state() == QProcess::NotRunning; }))
        return false;
    QDBusConnection bus = m_bus.connect("keyring-check");
    return waitFor([&] { return bus.interface()->isServiceRegistered("org.freedesktop.secrets").value(); });
}
