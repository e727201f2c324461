#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The real application on a managed display of its own, with a tray panel and a grid as a first
// start makes it.
class AddActionMenuScreenshotTest : public ManagedDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
        ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    }

    // The application's own untitled windows as wide as the menu.
    QList<QRect> shownMenus() const
    {
        QList<QRect> menus = windowGeometriesOfClass(m_display, "^Quillbin$");
        menus.removeIf([](const QRect& window) { return window.width() != GridPointer::kAddActionMenuWidth; });
        return menus;
    }
};

// A click on "+" opens the menu under it, drawn over the grid, and Escape closes it; no part of it was
// left for the application to fill.
TEST_F(AddActionMenuScreenshotTest, AClickOnPlusOpensTheMenuOverTheGrid)
{
    const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
    ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
    // The grid takes the pointer with the keyboard focus, once its first frame is out; until then a
    // click goes through it, elsewhere, which closes it.
    ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "GridWindow"; }))
        << m_display.activeWindowName().toStdString();
    ASSERT_TRUE(m_display.click(grid.topLeft() + GridPointer::kPlusButton));

    QList<QRect> menus;
    ASSERT_TRUE(waitFor([&] { return (menus = shownMenus()).size() == 1; })) << m_application.log().toStdString();
    const QRect menu = menus.first();
    EXPECT_GT(menu.height(), 500);
    // Drawn, not left black: a light menu behind its rows.
    EXPECT_TRUE(waitFor(
        [&] {
            const QImage shown = ScreenCapture::grab(m_display.name(), menu);
            return !shown.isNull() && shown.pixelColor(shown.width() - 6, shown.height() / 2).lightness() > 200;
        },
        5000));
    // Over the second row, which lights up. The picture is the one that shows it lit: taking a picture
    // grabs the pointer, which takes it off the menu.
    m_display.movePointer(menu.topLeft() + QPoint(60, 55));
    m_display.movePointer(menu.topLeft() + QPoint(62, 58));
    QImage shown;
    EXPECT_TRUE(waitFor(
        [&] {
            shown = ScreenCapture::grab(m_display.name());
            const QColor lit = shown.pixelColor(menu.topLeft() + QPoint(8, 58));
            return lit.blue() > 150 && lit.red() < 120;
        },
        5000));
    ScreenCapture::keep(shown, "add-action-menu");

    m_display.run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(waitFor([&] { return shownMenus().isEmpty(); }, 5000));
    EXPECT_FALSE(gridWindowGeometry(m_display).isEmpty()) << "Escape closed the grid with the menu";

    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    static const QRegularExpression hookMessage("^\\[\\w+\\] quillbin\\.hook: .*$",
                                                QRegularExpression::MultilineOption);
    EXPECT_FALSE(hookMessage.match(m_application.log()).hasMatch()) << m_application.log().toStdString();
}

} // namespace
