#include "GridPointer.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "grid/geometry/GridColumns.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kShrinkTitle = QStringLiteral("^Edit Resize Images - Shrink$");
const QString kCopierTitle = QStringLiteral("^Edit Copy Files - Copier$");
const QString kFolderPickerTitle = QStringLiteral("^Select a destination folder$");
const QString kPinnedTitle = QStringLiteral("^SecondaryGridWindow$");
const QString kOutputChooserTitle = QStringLiteral("^Choose an output folder for the converted image\\.$");
const QString kWaitingNotice = QStringLiteral("Waiting for an output folder to be chosen in Quillbin.\n");

// The real application on a managed display with a Resize Images item that asks for its output folder
// at each run and a Copy Files item whose folder has gone; a click on either opens its edit window.
class DialogStackingTest : public ManagedDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
        ASSERT_TRUE(PreparedHome::writeGrid(
            m_home,
            {{"Shrink", "Resize Images", {{"output_folder_option", "1"}, {"output_width", "32"}}},
             {"Copier", "Copy Files", {{"path", QDir::homePath() + "/Gone"}}}}));
        ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    }

    QStringList windowIds(const QString& titlePattern) const { return shownWindowIds(m_display, titlePattern); }

    // Where the window stands among the managed windows, from the bottom; -1 when it is not there.
    int stackingPlace(const QString& titlePattern) const
    {
        const QStringList ids = windowIds(titlePattern);
        if (ids.size() != 1)
            return -1;
        const QString listed
            = QString::fromUtf8(m_display.run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"})).section('#', 1);
        const QStringList stacking = listed.split(',', Qt::SkipEmptyParts);
        for (int place = 0; place < stacking.size(); ++place) {
            bool ok = false;
            if (stacking[place].trimmed().toULongLong(&ok, 16) == ids.first().toULongLong() && ok)
                return place;
        }
        return -1;
    }

    // Opens the grid and clicks the item in that column, which opens its edit window; that window.
    QRect openEditWindow(int column, const QString& titlePattern)
    {
        const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
        EXPECT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
        EXPECT_TRUE(m_display.click(GridPointer::iconCenter(grid, GridColumns::numCols(2), column, false)));
        QRect window;
        EXPECT_TRUE(waitFor([&] { return !(window = windowGeometry(m_display, titlePattern)).isEmpty(); }))
            << m_application.log().toStdString();
        return window;
    }
};

// The pinned Drop Bar stays above other programs' windows, yet the edit window the user works in
// comes in front of it, where both stand in the middle of the screen.
TEST_F(DialogStackingTest, TheEditWindowComesInFrontOfThePinnedDropBar)
{
    ASSERT_EQ(QString::fromUtf8(runQb({"open-dropbar"}, m_bus.address()).standardOutput),
              "Quillbin Drop Bar grid opened\n");
    QRect pinned;
    ASSERT_TRUE(waitFor([&] { return !(pinned = windowGeometry(m_display, kPinnedTitle)).isEmpty(); }));
    const QRect edit = openEditWindow(0, kShrinkTitle);
    ASSERT_FALSE(edit.isEmpty());
    ASSERT_TRUE(edit.intersects(pinned)) << "both stand in the middle";
    EXPECT_TRUE(waitFor([&] { return stackingPlace(kShrinkTitle) > stackingPlace(kPinnedTitle); }))
        << stackingPlace(kShrinkTitle) << " under " << stackingPlace(kPinnedTitle);
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "edit-window-over-pinned-drop-bar");
}

// The folder picker of the edit window is modal to it: a click on the window leaves the picker in
// front, and Choose cannot open a second one.
TEST_F(DialogStackingTest, AFolderPickerStaysInFrontOfItsWindowAndOpensOnce)
{
    const QRect edit = openEditWindow(1, kCopierTitle);
    ASSERT_FALSE(edit.isEmpty());
    ASSERT_TRUE(m_display.pressKey("alt+c"));
    QRect picker;
    ASSERT_TRUE(waitFor([&] { return !(picker = windowGeometry(m_display, kFolderPickerTitle)).isEmpty(); }))
        << m_application.log().toStdString();

    // The picker opens over the middle of its window: moved to the screen's corner, it leaves the
    // window's middle uncovered, where the user clicks.
    const QStringList pickerIds = windowIds(kFolderPickerTitle);
    ASSERT_EQ(pickerIds.size(), 1);
    ASSERT_FALSE(m_display.run("xdotool", {"windowmove", pickerIds.first(), "0", "0"}).isNull());
    ASSERT_TRUE(waitFor([&] {
        picker = windowGeometry(m_display, kFolderPickerTitle);
        return !picker.isEmpty() && picker.top() < 100 && picker.left() < 100;
    }));
    const QPoint away = edit.bottomRight() - QPoint(20, 20);
    ASSERT_FALSE(picker.adjusted(-8, -30, 8, 8).contains(away)) << "the picker still covers the window";
    ASSERT_TRUE(m_display.click(away));
    ASSERT_TRUE(m_display.pressKey("alt+c"));
    EXPECT_TRUE(waitFor([&] { return stackingPlace(kFolderPickerTitle) > stackingPlace(kCopierTitle); }))
        << stackingPlace(kFolderPickerTitle) << " under " << stackingPlace(kCopierTitle);
    EXPECT_EQ(windowIds(kFolderPickerTitle).size(), 1);
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "folder-picker-modal");
    ASSERT_TRUE(m_display.click(picker.center()));
    ASSERT_TRUE(m_display.pressKey("Escape"));
    EXPECT_TRUE(waitFor([&] { return windowIds(kFolderPickerTitle).isEmpty(); }));
}

// Two runs from a terminal of an item that asks for its output folder: each tells the terminal that
// it waits, one chooser shows at a time, and the second shows once the first is answered.
TEST_F(DialogStackingTest, RunsThatAskForAnOutputFolderAskOneAtATimeAndSayTheyWait)
{
    QTemporaryDir pictures;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(pictures.filePath("one.png")));
    std::unique_ptr<QProcess> runs[2];
    for (auto& run : runs) {
        run = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
        run->setProcessEnvironment(environment);
        run->setWorkingDirectory(pictures.path());
        run->start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), {"run", "Shrink", "dragged", "one.png"});
    }
    QByteArray told[2];
    const auto bothTold = [&] {
        for (int i = 0; i < 2; ++i)
            told[i] += runs[i]->readAllStandardError();
        return told[0] == kWaitingNotice.toUtf8() && told[1] == kWaitingNotice.toUtf8();
    };
    EXPECT_TRUE(waitFor(bothTold)) << told[0].constData() << "|" << told[1].constData()
                                   << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return windowIds(kOutputChooserTitle).size() == 1; }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "output-chooser-one-at-a-time");

    // The first chooser answered (cancelled), the first run ends and the second one's chooser shows.
    ASSERT_TRUE(m_display.click(windowGeometry(m_display, kOutputChooserTitle).center()));
    ASSERT_TRUE(m_display.pressKey("Escape"));
    ASSERT_TRUE(
        waitFor([&] { return runs[0]->state() == QProcess::NotRunning || runs[1]->state() == QProcess::NotRunning; }));
    EXPECT_TRUE(waitFor([&] { return windowIds(kOutputChooserTitle).size() == 1; }))
        << m_application.log().toStdString();
    EXPECT_EQ(int(runs[0]->state() == QProcess::NotRunning) + int(runs[1]->state() == QProcess::NotRunning), 1);
    ASSERT_TRUE(m_display.click(windowGeometry(m_display, kOutputChooserTitle).center()));
    ASSERT_TRUE(m_display.pressKey("Escape"));
    for (auto& run : runs) {
        ASSERT_TRUE(waitFor([&] { return run->state() == QProcess::NotRunning; }));
        EXPECT_EQ(run->exitCode(), 1);
        EXPECT_TRUE(run->readAllStandardOutput().contains("You must choose a destination folder"));
    }
    EXPECT_TRUE(windowIds(kOutputChooserTitle).isEmpty());
}

} // namespace
