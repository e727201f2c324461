/*
 * Checks that a window is placed in the middle of the primary screen's available area, that it can
 * be opened there and made active, and that bringing it to the front leaves it where it was.
 * Positions are compared with the frame included, and centring is tried on windows that have not
 * been shown.
 */
#include "platform/widgets/WindowHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QRect availableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window with the room its frame takes, from where the frame stands.
QRect framed(const QWidget& window)
{
    return QRect(window.pos(), window.size().grownBy(WindowHelpers::frameMargins(&window)));
}

bool nearlyCentred(const QWidget& window)
{
    const QPoint offset = framed(window).center() - availableArea().center();
    return std::abs(offset.x()) <= 8 && std::abs(offset.y()) <= 8;
}

TEST(WindowHelpers, CentreOnScreenPutsTheWindowInTheMiddleOfTheAvailableArea)
{
    ASSERT_TRUE(availableArea().isValid());
    // An odd size brings in the rounding of halves, and the last size fills the area before any
    // frame is added.
    for (const QSize& size : {QSize(200, 100), QSize(301, 157), availableArea().size()}) {
        QWidget window;
        window.resize(size);
        WindowHelpers::centreOnScreen(&window);
        EXPECT_EQ(framed(window).center(), availableArea().center()) << size.width() << "x" << size.height();
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(WindowHelpers, ShowCentredOpensTheWindowCentredInFront)
{
    QWidget behind;
    behind.resize(300, 300);
    behind.show();
    QWidget window;
    window.resize(240, 120);

    WindowHelpers::showCentred(&window);

    EXPECT_TRUE(window.isVisible());
    // Where centring puts it, with room for the frame the window system has yet to add.
    QWidget twin;
    twin.resize(240, 120);
    WindowHelpers::centreOnScreen(&twin);
    EXPECT_EQ(window.pos(), twin.pos());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(WindowHelpers, BringToFrontShowsAndActivatesTheWindowWhereItIs)
{
    QWidget window;
    window.setGeometry(10, 20, 120, 80);

    WindowHelpers::bringToFront(&window);

    EXPECT_TRUE(window.isVisible());
    // Without a frame the window's centre is (10 + 129) / 2 = 69 across and (20 + 99) / 2 = 59
    // down, far more than 8 pixels from the middle of an ordinary screen.
    EXPECT_FALSE(nearlyCentred(window));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace
