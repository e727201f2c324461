#include "grid/hotkeys/HotKeys.h"

#include "ApplicationUnderTest.h"
#include "GridWindowProbe.h"
#include "support/FakeGlobalShortcutsPortal.h"
#include "support/FakeNotificationServer.h"
#include "support/HelperProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The real application on an X display of its own with nothing stored: its shortcuts are the
// defaults', F3 for the grid and F4 for the pinned Drop Bar.
class HotKeysTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        m_application.useX11Display(m_display.name());
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    bool gridIsMapped() const { return !gridWindowGeometry(m_display).isEmpty(); }

    bool type(const QString& key) const { return !m_display.run("xdotool", {"key", key}).isNull(); }

    TestDisplay m_display;
    TemporaryHome m_home;
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_F(HotKeysTest, F3TogglesTheGridAndF4ThePinnedDropBar)
{
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();

    ASSERT_TRUE(type("F3"));
    EXPECT_TRUE(waitFor([&] { return gridIsMapped(); })) << m_application.log().toStdString();
    ASSERT_TRUE(type("F3"));
    EXPECT_TRUE(waitFor([&] { return !gridIsMapped(); })) << m_application.log().toStdString();

    const auto pinnedIsMapped = [&] {
        return !windowGeometry(m_display, "^SecondaryGridWindow$").isEmpty();
    };
    ASSERT_TRUE(type("F4"));
    EXPECT_TRUE(waitFor(pinnedIsMapped)) << m_application.log().toStdString();
    ASSERT_TRUE(type("F4"));
    EXPECT_TRUE(waitFor([&] { return !pinnedIsMapped(); })) << m_application.log().toStdString();
}

TEST_F(HotKeysTest, AKeyAnotherProgramHoldsIsReportedInUse)
{
    QProcessEnvironment onDisplay;
    onDisplay.insert("QT_QPA_PLATFORM", "xcb");
    onDisplay.insert("DISPLAY", m_display.name());
    HelperProcess holder("key_grab", onDisplay);
    holder.writeLine("grab 1 F3");
    ASSERT_EQ(holder.waitForLines(1).last(), "grabbed 1");

    const QString report = "The shortcut F3 for \"Show or hide the grid\" is in use by another program";
    m_application.allowWarning(report);
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    EXPECT_TRUE(m_application.log().contains(report)) << m_application.log().toStdString();

    // F3 stays the other program's: it hears the key, and the grid stays closed.
    ASSERT_TRUE(type("F3"));
    EXPECT_EQ(holder.waitForLines(3).mid(1), (QStringList {"pressed 1", "released 1"}));
    EXPECT_FALSE(gridIsMapped());
}

using HotKeysPortalTest = SessionBusTest;

// In a Wayland session the desktop's portal binds the shortcuts, with the stored keys as the keys it
// proposes to the user, and tells when one is pressed.
TEST_F(HotKeysPortalTest, ThePortalOnTheBusReceivesBothShortcutsAndItsActivationTogglesTheGrid)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    TemporaryHome home;
    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());

    QuillbinProcess application(m_bus.address());
    application.useX11Display(display.name());
    application.setEnvironmentVariable("WAYLAND_DISPLAY", "wayland-quillbin-test");
    ASSERT_TRUE(application.start());
    ASSERT_TRUE(application.waitForLog("Start-up sequence finished")) << application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return portal.bindCount() == 1; })) << application.log().toStdString();
    const QList<FakeGlobalShortcutsPortal::Binding> expected {
        {HotKeys::kToggleGridShortcutKey, "Show or hide the grid", "F3"},
        {HotKeys::kPopOutDropBarShortcutKey, "Show or hide the pinned Drop Bar", "F4"}};
    EXPECT_EQ(portal.bindings(), expected);

    portal.activate(HotKeys::kToggleGridShortcutKey);
    EXPECT_TRUE(waitFor([&] { return !gridWindowGeometry(display).isEmpty(); })) << application.log().toStdString();
    EXPECT_TRUE(application.terminate()) << application.log().toStdString();
}

// A Wayland session whose desktop has no portal for the bus to start, as with a bare compositor: the
// user hears once, in the log and a notification, to bind a desktop shortcut to "qb open"; a portal
// that appears later without global shortcuts is only logged.
TEST(HotKeysWithoutPortalTest, SaysOnceThatADesktopShortcutRunningQbOpenOpensTheGrid)
{
    QTemporaryDir noServices;
    PrivateSessionBus bus(PrivateSessionBus::Access::ThisUser, {}, noServices.path());
    ASSERT_TRUE(busStarted(bus.address()));
    const FakeNotificationServer notifications(bus.connect("notifications"));
    ASSERT_TRUE(notifications.isRegistered());
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    TemporaryHome home;
    QuillbinProcess application(bus.address());
    application.useX11Display(display.name());
    application.setEnvironmentVariable("WAYLAND_DISPLAY", "wayland-quillbin-test");
    ASSERT_TRUE(application.start());
    ASSERT_TRUE(application.waitForLog("Start-up sequence finished")) << application.log().toStdString();

    const QString told
        = "Without global shortcuts from the desktop, a desktop shortcut running \"qb open\" opens the grid";
    const auto shortcutNotices = [&] {
        return std::count_if(
            notifications.calls().cbegin(), notifications.calls().cend(),
            [](const FakeNotificationServer::Call& call) { return call.summary == "Quillbin's hot keys are off"; });
    };
    ASSERT_TRUE(waitFor([&] { return shortcutNotices() == 1; })) << application.log().toStdString();
    const auto notice = std::find_if(
        notifications.calls().cbegin(), notifications.calls().cend(),
        [](const FakeNotificationServer::Call& call) { return call.summary == "Quillbin's hot keys are off"; });
    EXPECT_TRUE(notice->body.contains("\"qb open\"")) << notice->body.toStdString();
    EXPECT_TRUE(application.log().contains(
        "The desktop offers no global shortcuts (The name org.freedesktop.portal.Desktop was not provided"))
        << application.log().toStdString();
    EXPECT_EQ(application.log().count(told), 1) << application.log().toStdString();

    // A portal that starts later and has no global shortcuts: bound again, refused again, told no more.
    QDBusConnection portal = bus.connect("portal");
    ASSERT_TRUE(portal.registerService("org.freedesktop.portal.Desktop"));
    ASSERT_TRUE(waitFor([&] {
        return application.log().contains("The desktop offers no global shortcuts (CreateSession");
    })) << application.log().toStdString();
    EXPECT_EQ(shortcutNotices(), 1);
    EXPECT_EQ(application.log().count(told), 1) << application.log().toStdString();
    EXPECT_TRUE(application.terminate()) << application.log().toStdString();
}

} // namespace
