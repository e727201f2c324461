#include "GridPointer.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "support/FakeSettingsPortal.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

struct ScreenCase
{
    const char* name;
    QSize size;
};

// The real application told it is in a Wayland session (its windows on an X display of the test's own
// with openbox, as on XWayland) whose desktop portal has settings but no global shortcuts, as GNOME's
// on Debian 12: the General pane with its lines under the shortcuts and the strip's switch, on a
// laptop's screen and a small one, for a person to look at.
class WaylandSettingsScreenshotTest : public ManagedDesktopTest, public ::testing::WithParamInterface<ScreenCase>
{
protected:
    WaylandSettingsScreenshotTest()
        : ManagedDesktopTest(GetParam().size)
    {
    }
};

// Pictures of the lines GeneralPaneTest checks, in the real application on a managed desktop.
TEST_P(WaylandSettingsScreenshotTest, ShowsTheGeneralPaneOfAWaylandSessionWithoutGlobalShortcuts)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    const FakeSettingsPortal settingsOnly(m_bus.connect("portal"), true);
    ASSERT_TRUE(settingsOnly.isRegistered());
    ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Template", "Custom Action Ruby Template"}}));
    m_application.setEnvironmentVariable("WAYLAND_DISPLAY", "wayland-quillbin-test");
    ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    ASSERT_TRUE(waitFor([&] {
        return m_application.log().contains("The desktop offers no global shortcuts (CreateSession");
    })) << m_application.log().toStdString();

    const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), {500, 40});
    ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.movePointer(grid.center()));
    ASSERT_TRUE(m_display.pressKey("ctrl+comma"));
    const QRect settings = settledGeometry([&] { return framedWindowGeometry(m_display, "^General$"); });
    ASSERT_FALSE(settings.isEmpty()) << m_application.log().toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), GetParam().size).contains(settings)) << describeGeometry(settings);
    const QString picture
        = QStringLiteral("settings-general-wayland-%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height());
    const QImage top = ScreenCapture::grabWhenStill(m_display.name(), [&] { return settings; });
    ASSERT_FALSE(top.isNull());
    ScreenCapture::keep(top, picture);

    // The wheel over a row's label, where no control takes it, scrolls the pane to the strip's switch.
    ASSERT_TRUE(m_display.movePointer({settings.left() + 60, settings.bottom() - 60}));
    ASSERT_FALSE(m_display.run("xdotool", {"click", "--repeat", "10", "5"}).isNull());
    const QImage bottom = ScreenCapture::grabWhenStill(m_display.name(), [&] { return settings; });
    ASSERT_FALSE(bottom.isNull());
    EXPECT_NE(bottom, top) << "the pane scrolled";
    ScreenCapture::keep(bottom, picture + "-scrolled");
}

INSTANTIATE_TEST_SUITE_P(Screens,
                         WaylandSettingsScreenshotTest,
                         ::testing::Values(ScreenCase {"Laptop", {1440, 900}}, ScreenCase {"Small", {1024, 600}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

} // namespace
