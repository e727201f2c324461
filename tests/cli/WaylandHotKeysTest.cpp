#include "ApplicationUnderTest.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/SessionBusTest.h"
#include "support/StartablePortal.h"
#include "support/SwaySession.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Whether XWayland shows a window of that title (xdotool).
bool showsWindowNamed(const QString& display, const QString& pattern)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start("xdotool", {"search", "--onlyvisible", "--name", pattern});
    return xdotool.waitForFinished(30000) && !xdotool.readAllStandardOutput().trimmed().isEmpty();
}

// Quillbin's hot keys in a real Wayland session (sway, headless, with XWayland), where only the desktop's
// global shortcuts portal can deliver keys, on a bus that starts the services of a folder of the test's
// own: the tests' portal, or none at all as beside a bare compositor.
class WaylandHotKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_sway.unavailable().isEmpty())
            GTEST_SKIP() << "No Wayland compositor runs here: " << m_sway.unavailable().toStdString();
    }

    void startIn(ApplicationUnderTest& application)
    {
        application.useX11Display(m_sway.x11Display());
        application.setEnvironmentVariable("WAYLAND_DISPLAY", m_sway.waylandDisplay());
        ASSERT_TRUE(application.start()) << application.log().toStdString();
    }

    SwaySession m_sway;
    TemporaryHome m_home;
    StartablePortal m_portal;
};

TEST_F(WaylandHotKeysTest, ThePortalTheBusStartsBindsTheShortcutsAndItsKeyOpensTheGrid)
{
    ASSERT_TRUE(m_portal.install());
    PrivateSessionBus bus(PrivateSessionBus::Access::ThisUser, {}, m_portal.servicesFolder());
    ASSERT_TRUE(busStarted(bus.address()));
    ApplicationUnderTest application(bus.address());
    ASSERT_NO_FATAL_FAILURE(startIn(application));

    ASSERT_TRUE(waitFor([&] { return !m_portal.bound().isEmpty(); })) << application.log().toStdString();
    EXPECT_EQ(m_portal.bound().value(1), "ToggleGridShortcutU|Show or hide the grid|F3")
        << m_portal.bound().join('\n').toStdString();
    // The portal pressed the grid's shortcut: the grid opens on XWayland.
    EXPECT_TRUE(waitFor([&] { return showsWindowNamed(m_sway.x11Display(), "^GridWindow$"); }))
        << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

TEST_F(WaylandHotKeysTest, WithoutAPortalTheUserIsToldToBindQbOpen)
{
    PrivateSessionBus bus(PrivateSessionBus::Access::ThisUser, {}, m_portal.servicesFolder());
    ASSERT_TRUE(busStarted(bus.address()));
    const FakeNotificationServer notifications(bus.connect("notifications"));
    ASSERT_TRUE(notifications.isRegistered());
    ApplicationUnderTest application(bus.address());
    ASSERT_NO_FATAL_FAILURE(startIn(application));

    ASSERT_TRUE(waitFor([&] {
        return std::any_of(
            notifications.calls().cbegin(), notifications.calls().cend(), [](const FakeNotificationServer::Call& call) {
                return call.summary == "Quillbin's hot keys are off" && call.body.contains("\"qb open\"");
            });
    })) << application.log().toStdString();
    EXPECT_TRUE(application.log().contains(
        "The desktop offers no global shortcuts (The name org.freedesktop.portal.Desktop was not provided"))
        << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
