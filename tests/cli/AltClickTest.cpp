#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "grid/geometry/GridColumns.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The middle of an item's delete button in edit mode, from the middle of the item's icon.
const QPoint kDeleteButton(-39, -27);
// The last two rows of the add-action menu are "Develop Action..." and "Get More Actions...", each
// 36 high, above a margin of 5: the middle of the first of them from the menu's bottom edge.
constexpr int kDevelopRowAboveBottom = 5 + 36 + 18;

// The real application on a display managed by openbox in its default configuration, which binds Alt
// with the left button to moving any window it frames. The introduction tells the user to hold Alt to
// delete grid items, and Alt shows "Develop Action..." in the add-action menu: both are done with the
// mouse while Alt is held, and both reach the application all the same.
class AltClickTest : public ManagedDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
        ASSERT_TRUE(PreparedHome::writeGrid(m_home,
                                            {{"Keep", "Copy Files", {{"path", QDir::homePath()}}},
                                             {"Gone", "Copy Files", {{"path", QDir::homePath()}}}}));
        ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    }

    void TearDown() override
    {
        m_display.run("xdotool", {"keyup", "alt"});
        ManagedDesktopTest::TearDown();
    }

    // The grid, once it has the keyboard: Alt pressed now goes to it.
    QRect openFocusedGrid()
    {
        const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
        EXPECT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
        EXPECT_TRUE(waitFor([&] { return m_display.activeWindowName() == "GridWindow"; }))
            << m_display.activeWindowName().toStdString();
        return grid;
    }

    QStringList storedNames() const
    {
        QProcess sqlite;
        sqlite.start("sqlite3", {m_home.supportFolder() + "/Actions.qbdb", "SELECT name FROM actions ORDER BY id;"});
        if (!sqlite.waitForFinished(30000))
            return {};
        return QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // The add-action menu: the application's own untitled window as wide as the menu.
    QRect shownMenu() const
    {
        QList<QRect> menus = windowGeometriesOfClass(m_display, "^Quillbin$");
        menus.removeIf([](const QRect& window) { return window.width() != GridPointer::kAddActionMenuWidth; });
        return menus.size() == 1 ? menus.first() : QRect();
    }

    // Whether a dark round button is drawn around the point: most of the square it stands in is grey
    // and darker than the icon and the grid behind it.
    bool darkButtonAt(const QPoint& middle) const
    {
        const QImage shown = ScreenCapture::grab(m_display.name(), QRect(middle - QPoint(8, 8), QSize(16, 16)));
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                dark += pixel.lightness() < 110 && pixel.saturation() < 40;
            }
        }
        return dark > shown.width() * shown.height() / 3;
    }
};

TEST_F(AltClickTest, AClickOnAnItemsDeleteButtonWithAltHeldDeletesTheItem)
{
    const QRect grid = openFocusedGrid();
    ASSERT_FALSE(grid.isEmpty());
    ASSERT_EQ(storedNames(), QStringList({"Keep", "Gone"}));
    const QPoint deleteButton = GridPointer::iconCenter(grid, GridColumns::numCols(2), 1, false) + kDeleteButton;
    ASSERT_FALSE(darkButtonAt(deleteButton)) << "a delete button before Alt";

    // The user's pointer is on the grid when they hold Alt there, as the grid keeps the Alt-clicks
    // made over it.
    ASSERT_TRUE(m_display.movePointer(deleteButton));
    ASSERT_FALSE(m_display.run("xdotool", {"keydown", "alt"}).isNull());
    ASSERT_TRUE(waitFor([&] { return darkButtonAt(deleteButton); })) << "Alt did not show edit mode";
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "alt-held-edit-mode");
    ASSERT_TRUE(m_display.click(deleteButton));
    EXPECT_TRUE(waitFor([&] { return storedNames() == QStringList({"Keep"}); }))
        << storedNames().join(", ").toStdString() << "\n"
        << m_application.log().toStdString();
}

TEST_F(AltClickTest, AClickOnDevelopActionWithAltHeldOpensItsWindow)
{
    const QRect grid = openFocusedGrid();
    ASSERT_FALSE(grid.isEmpty());
    ASSERT_TRUE(m_display.click(grid.topLeft() + GridPointer::kPlusButton));
    QRect menu;
    ASSERT_TRUE(waitFor([&] { return !(menu = shownMenu()).isEmpty(); })) << m_application.log().toStdString();

    ASSERT_FALSE(m_display.run("xdotool", {"keydown", "alt"}).isNull());
    const int withoutDevelop = menu.height();
    ASSERT_TRUE(waitFor([&] { return (menu = shownMenu()).height() == withoutDevelop + 36; }))
        << "Alt did not show \"Develop Action...\": " << menu.height();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "alt-held-add-action-menu");
    ASSERT_TRUE(m_display.click(QPoint(menu.center().x(), menu.bottom() + 1 - kDevelopRowAboveBottom)));
    EXPECT_TRUE(waitFor([&] { return !windowGeometry(m_display, "^Develop Action$").isEmpty(); }))
        << m_application.log().toStdString();
}

} // namespace
