#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "grid/geometry/GridColumns.h"
#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kEditResizeTitle = QStringLiteral("Edit Resize Images - Shrink");

// A user's action that logs in with a user name and a password kept in the keyring.
const char kKeyedAction[] = R"(# Quillbin Action Info
# Name: Keyed Upload
# Description: Test action: uploads the dropped files with a login.
# Handles: Files
# Events: Dragged
# Creator: Quillbin tests
# URL: https://velmora.com/quillbin
# OptionsNIB: Login

def dragged
  Quillbin.text('uploaded')
end
)";

// The real application on a managed display of its own, with a tray panel and one grid action that
// does not run on a click, so that clicking it opens its configuration window.
class ConfigWindowTest : public ManagedDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
        ASSERT_TRUE(PreparedHome::writeGrid(
            m_home, {{"Shrink", "Resize Images"}, {"Keyed", "Keyed Upload", {{"username", "ann"}}}}));
        ASSERT_TRUE(QDir().mkpath(m_home.supportFolder() + "/Actions"));
        QFile action(m_home.supportFolder() + "/Actions/Keyed Upload.quillbin");
        ASSERT_TRUE(action.open(QIODevice::WriteOnly));
        action.write(kKeyedAction);
        action.close();
        ASSERT_TRUE(startKeyring());
        ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    }
};

TEST_F(ConfigWindowTest, AClickOnTheTrayBringsBackTheConfigurationWindowLeftBehindAnotherWindow)
{
    const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
    ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.click(GridPointer::iconCenter(grid, GridColumns::numCols(2), 0, false)));
    QRect config;
    ASSERT_TRUE(waitFor([&] { return !(config = windowGeometry(m_display, "^" + kEditResizeTitle + "$")).isEmpty(); }))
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
    ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "Text Field"; }))
        << m_display.activeWindowName().toStdString();

    m_panel.activate(QPoint(1000, 12));

    EXPECT_TRUE(waitFor([&] { return m_display.activeWindowName() == kEditResizeTitle; }))
        << m_display.activeWindowName().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "config-window-raised");
    EXPECT_TRUE(gridWindowGeometry(m_display).isEmpty()) << "the click brought the window back instead";
    // In front now, the window no longer waits: the next click opens the grid.
    m_panel.activate(QPoint(1000, 12));
    EXPECT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
}

// A run of a grid action whose password is not in the keyring does not run: the action's edit window
// opens, with its login pane, for the user to give the password again.
TEST_F(ConfigWindowTest, ARunWhosePasswordIsMissingFromTheKeyringOpensTheEditWindow)
{
    QTemporaryDir files;
    QFile dropped(files.filePath("report.txt"));
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    dropped.close();

    const QbResult run = runQb({"run", "Keyed", "dragged", "report.txt"}, m_bus.address(), files.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.standardOutput.contains("uploaded")) << run.standardOutput.toStdString();

    QRect config;
    ASSERT_TRUE(waitFor([&] { return !(config = windowGeometry(m_display, "^Edit Keyed Upload - Keyed$")).isEmpty(); }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "config-window-login-pane");
}

} // namespace
