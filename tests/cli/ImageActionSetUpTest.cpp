#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "grid/geometry/GridColumns.h"
#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct SetUpCase
{
    const char* name;
    QString action;
    // The action's row in the add-action menu of a new user's catalogue, counted in Down presses.
    int rowsDown;
    QString source;
    QSize sourceSize;
    QString output;
    QSize outputSize;
    // The Convert pane offers no switch for the originals: a conversion puts them in the Trash.
    bool originalKept;
};

// The real application on a managed display with an empty grid. The user adds an image action from
// the grid's "+" menu, keeps its pane's defaults, and drags a picture from another program onto it.
class ImageActionSetUpTest : public ManagedDesktopTest, public ::testing::WithParamInterface<SetUpCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {}));
        ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    }

    // Opens the grid and clicks its "+".
    void openAddActionMenu()
    {
        const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
        ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
        // The grid takes the pointer with the keyboard focus, once its first frame is out; until then a
        // click goes through it, elsewhere, which closes it.
        ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "GridWindow"; }))
            << m_display.activeWindowName().toStdString();
        ASSERT_TRUE(m_display.click(grid.topLeft() + GridPointer::kPlusButton));
        ASSERT_TRUE(waitFor([&] { return menuShown(); })) << m_application.log().toStdString();
    }

    bool menuShown() const
    {
        const QList<QRect> windows = windowGeometriesOfClass(m_display, "^Quillbin$");
        return std::any_of(windows.cbegin(), windows.cend(),
                           [](const QRect& window) { return window.width() == GridPointer::kAddActionMenuWidth; });
    }

    // Drags the file from a file manager's window as a user does: to the strip under the tray item,
    // which opens the grid, then onto the grid's first item. Xdnd hears of the pointer only as it moves,
    // so each place is reached with two moves.
    void dragFileOntoFirstItem(const QString& path)
    {
        QProcessEnvironment environment;
        environment.insert("DISPLAY", m_display.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QUILLBIN_DRAG_FILE", path);
        environment.insert("QUILLBIN_DRAG_FILE_MANAGER_TYPES", "1");
        m_source = std::make_unique<HelperProcess>("drop_source", environment);
        const QStringList parts = m_source->waitForLines(1).value(0).split(' ');
        ASSERT_EQ(parts.size(), 3);
        const QPoint start(parts[1].toInt(), parts[2].toInt());
        ASSERT_TRUE(m_display.movePointer(start));
        ASSERT_FALSE(m_display.run("xdotool", {"mousedown", "1"}).isNull());
        ASSERT_TRUE(moveTwiceTo(start + QPoint(20, 0)));
        QRect strip;
        ASSERT_TRUE(waitFor([&] { return !(strip = windowGeometry(m_display, "^ScreenTopDragWindow$")).isEmpty(); }))
            << m_application.log().toStdString();
        ASSERT_TRUE(moveTwiceTo(strip.center()));
        QRect grid;
        ASSERT_TRUE(waitFor([&] { return !(grid = gridWindowGeometry(m_display)).isEmpty(); }))
            << m_application.log().toStdString();
        // Let go only once the item has taken the drag, which it shows by lighting up: a drop it has not
        // answered yet is no drop.
        const QPoint item = GridPointer::iconCenter(grid, GridColumns::numCols(1), 0, false);
        const QRect itemArea(item - QPoint(24, 24), QSize(48, 48));
        const QImage before = ScreenCapture::grabWhenStill(m_display.name(), [&] { return itemArea; });
        ASSERT_FALSE(before.isNull());
        ASSERT_TRUE(moveTwiceTo(item));
        ASSERT_TRUE(waitFor([&] { return ScreenCapture::grab(m_display.name(), itemArea) != before; }));
        ScreenCapture::keep(ScreenCapture::grab(m_display.name()), QString("image-action-drop-") + GetParam().name);
        ASSERT_FALSE(m_display.run("xdotool", {"mouseup", "1"}).isNull());
        EXPECT_EQ(m_source->waitForLines(2).value(1), QString("dropped %1").arg(int(Qt::CopyAction)));
    }

    bool moveTwiceTo(const QPoint& point) const
    {
        return m_display.movePointer(point - QPoint(4, 0)) && m_display.movePointer(point);
    }

    // Kept until the test ends: a drag's source hands over its data when the drop asks for it.
    std::unique_ptr<HelperProcess> m_source;
};

TEST_P(ImageActionSetUpTest, AddedWithItsPaneDefaultsItWritesWhatThePaneShowed)
{
    const SetUpCase& test = GetParam();
    QTemporaryDir files;
    QImage picture(test.sourceSize, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(files.filePath(test.source)));

    ASSERT_NO_FATAL_FAILURE(openAddActionMenu());
    for (int row = 0; row < test.rowsDown; ++row)
        ASSERT_TRUE(m_display.pressKey("Down"));
    ASSERT_TRUE(m_display.pressKey("Return"));

    const QString addTitle = "^Add " + test.action + " Action$";
    ASSERT_TRUE(waitFor([&] { return !windowGeometry(m_display, addTitle).isEmpty(); }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), QString("image-action-set-up-") + test.name);
    // The name field has the keyboard, where Return adds the action with what the pane shows.
    ASSERT_TRUE(m_display.pressKey("Return"));
    ASSERT_TRUE(waitFor([&] { return windowGeometry(m_display, addTitle).isEmpty(); }))
        << m_application.log().toStdString();
    // The grid may still be open behind the window that closed; the user puts it away before turning to
    // the other program, whose first press would only close it.
    ASSERT_EQ(QString::fromUtf8(runQb({"close"}, m_bus.address()).standardOutput), "Quillbin grid closed\n");
    ASSERT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); }));

    ASSERT_NO_FATAL_FAILURE(dragFileOntoFirstItem(files.filePath(test.source)));

    // Read whole only once the action has written all of it.
    QSize written;
    EXPECT_TRUE(waitFor([&] { return (written = QImage(files.filePath(test.output)).size()) == test.outputSize; }))
        << written.width() << "x" << written.height() << "\n"
        << m_application.log().toStdString();
    // The run ends with the original's move, if it moves.
    const QString trashed = m_home.dataHome() + "/Trash/files/" + test.source;
    EXPECT_TRUE(waitFor([&] { return QFile::exists(trashed) != test.originalKept; }))
        << m_application.log().toStdString();
    EXPECT_EQ(QFile::exists(files.filePath(test.source)), test.originalKept);
}

const SetUpCase kSetUps[] = {
    {"ResizeImages", "Resize Images", 9, "big.jpg", {3000, 2000}, "big-resized.jpg", {1024, 682}, true},
    {"ConvertImages", "Convert Images", 10, "photo.png", {800, 600}, "photo.jpg", {800, 600}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageActionSetUpTest, ::testing::ValuesIn(kSetUps), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
