#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "grid/geometry/GridColumns.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/HelperProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenCapture.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>

namespace {

const QPoint kPointer(800, 40);
const QString kEditTitle = QStringLiteral("Edit Resize Images - Shrink");

// The real application on a managed display of its own, with a tray panel and one grid action that
// does not run on a click, so that clicking it opens its configuration window.
class ConfigWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_TRUE(m_windowManager.isRunning());
        ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(m_panel.isRegistered());
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Shrink", "Resize Images"}}));
        m_application.useX11Display(m_display.name());
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
        ASSERT_TRUE(waitFor([&] { return m_panel.registeredItems().size() == 1; }));
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    QString activeWindowName() const
    {
        return QString::fromUtf8(m_display.run("xdotool", {"getactivewindow", "getwindowname"})).trimmed();
    }

    TestDisplay m_display;
    WindowManager m_windowManager {m_display};
    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    FakeStatusNotifierWatcher m_panel {m_bus.connect("panel")};
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_F(ConfigWindowTest, AClickOnTheTrayBringsBackTheConfigurationWindowLeftBehindAnotherWindow)
{
    const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), kPointer);
    ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.click(GridPointer::iconCenter(grid, GridColumns::numCols(1), 0, false)));
    QRect config;
    ASSERT_TRUE(waitFor([&] { return !(config = windowGeometry(m_display, "^" + kEditTitle + "$")).isEmpty(); }))
        << m_application.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); })) << "the click closed the grid";
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "config-window-edit");

    QProcessEnvironment onDisplay;
    onDisplay.insert("DISPLAY", m_display.name());
    onDisplay.insert("QT_QPA_PLATFORM", "xcb");
    HelperProcess editor("text_field", onDisplay);
    ASSERT_EQ(editor.waitForLines(1).value(0), "ready");
    QRect editorFrame;
    ASSERT_TRUE(waitFor([&] { return !(editorFrame = windowGeometry(m_display, "^Text Field$")).isEmpty(); }));
    ASSERT_TRUE(m_display.click(editorFrame.center()));
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == "Text Field"; })) << activeWindowName().toStdString();

    m_panel.activate(QPoint(1000, 12));

    EXPECT_TRUE(waitFor([&] { return activeWindowName() == kEditTitle; })) << activeWindowName().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "config-window-raised");
    EXPECT_TRUE(gridWindowGeometry(m_display).isEmpty()) << "the click brought the window back instead";
    // In front now, the window no longer waits: the next click opens the grid.
    m_panel.activate(QPoint(1000, 12));
    EXPECT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
}

} // namespace
