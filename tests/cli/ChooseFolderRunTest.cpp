#include "GridPointer.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "grid/geometry/GridColumns.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kEditTitle = QStringLiteral("^Edit Copy Files - Copier$");
const QString kDialogTitle = QStringLiteral("^Select a destination folder$");

// The real application on a managed display, with a Copy Files item whose folder has gone: a click on
// it opens its edit window, where the user chooses another folder in the desktop's folder dialog.
class ChooseFolderRunTest : public ManagedDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
        ASSERT_TRUE(
            PreparedHome::writeGrid(m_home, {{"Copier", "Copy Files", {{"path", QDir::homePath() + "/Gone"}}}}));
        ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    }
};

TEST_F(ChooseFolderRunTest, CopiesIntoTheFolderChosenInTheEditWindow)
{
    const QString destination = QDir::homePath() + "/Chosen Folder";
    ASSERT_TRUE(QDir().mkpath(destination));
    QTemporaryDir sources;
    QFile dropped(sources.filePath("report.txt"));
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    dropped.write("quarterly\n");
    dropped.close();

    const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
    ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.click(GridPointer::iconCenter(grid, GridColumns::numCols(1), 0, false)));
    QRect config;
    ASSERT_TRUE(waitFor([&] { return !(config = windowGeometry(m_display, kEditTitle)).isEmpty(); }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "choose-folder-pane");

    ASSERT_TRUE(m_display.pressKey("alt+c"));
    QRect dialog;
    ASSERT_TRUE(waitFor([&] { return !(dialog = windowGeometry(m_display, kDialogTitle)).isEmpty(); }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "choose-folder-dialog");
    // The dialog's name field has the keyboard: the folder is typed there as a path.
    m_display.run("xdotool", {"type", "--delay", "20", destination});
    ASSERT_TRUE(m_display.pressKey("Return"));
    // The first Return may only close the completion list that typing opened.
    if (!waitFor([&] { return windowGeometry(m_display, kDialogTitle).isEmpty(); }, 3000)) {
        ASSERT_TRUE(m_display.pressKey("Return"));
    }
    ASSERT_TRUE(waitFor([&] { return windowGeometry(m_display, kDialogTitle).isEmpty(); }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "choose-folder-chosen");

    // Back in the edit window, whose name field still has the keyboard, Return saves.
    ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "Edit Copy Files - Copier"; }))
        << m_display.activeWindowName().toStdString();
    ASSERT_TRUE(m_display.pressKey("Return"));
    ASSERT_TRUE(waitFor([&] { return windowGeometry(m_display, kEditTitle).isEmpty(); }))
        << m_application.log().toStdString();

    // The item is named after the folder now, as the action asks.
    const QbResult run = runQb({"run", "Chosen Folder", "dragged", "report.txt"}, m_bus.address(), sources.path());
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput.toStdString() << run.standardError.toStdString()
                               << m_application.log().toStdString();
    QFile copied(destination + "/report.txt");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << m_application.log().toStdString();
    EXPECT_EQ(copied.readAll(), "quarterly\n");
    EXPECT_TRUE(QFile::exists(sources.filePath("report.txt"))) << "copied, not moved";
}

} // namespace
