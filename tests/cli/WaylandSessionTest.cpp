#include "ApplicationUnderTest.h"
#include "QbRunner.h"
#include "support/SessionBusTest.h"
#include "support/SwaySession.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The X11 windows of that title on a display (xdotool), as the X server lists them.
QString windowsNamed(const QString& display, const QString& pattern)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start("xdotool", {"search", "--onlyvisible", "--name", pattern});
    if (!xdotool.waitForFinished(30000))
        return {};
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Quillbin in a real Wayland session (sway, headless, with XWayland) that asks Qt programs for
// Wayland, as sessions of sway and Hyprland often do.
class WaylandSessionTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        if (!m_sway.unavailable().isEmpty())
            GTEST_SKIP() << "No Wayland compositor runs here: " << m_sway.unavailable().toStdString();
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
    }

    SwaySession m_sway;
    TemporaryHome m_home;
};

TEST_F(WaylandSessionTest, AWaylandPlatformAskedForStillRunsOnXWayland)
{
    ApplicationUnderTest application(m_bus.address());
    application.useX11Display(m_sway.x11Display());
    application.setEnvironmentVariable("QT_QPA_PLATFORM", "wayland");
    application.setEnvironmentVariable("WAYLAND_DISPLAY", m_sway.waylandDisplay());
    ASSERT_TRUE(application.start()) << application.log().toStdString();
    EXPECT_TRUE(application.log().contains(
        QStringLiteral("Running on the X server at DISPLAY=\"%1\" (XWayland in a Wayland session) although "
                       "QT_QPA_PLATFORM asks for \"wayland\"")
            .arg(m_sway.x11Display())))
        << application.log().toStdString();

    const QbResult list = runQb({"list"}, m_bus.address());
    EXPECT_EQ(list.exitCode, 0) << list.standardError.toStdString();
    EXPECT_TRUE(list.standardOutput.contains("Available Quillbin Actions:")) << list.standardOutput.toStdString();
    EXPECT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    // An X11 window on XWayland's server, not a Wayland surface the compositor tiles.
    EXPECT_TRUE(waitFor([&] { return !windowsNamed(m_sway.x11Display(), "^GridWindow$").isEmpty(); }))
        << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
