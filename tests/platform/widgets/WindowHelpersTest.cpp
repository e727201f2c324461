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

// Once shown, the window system adds its frame, which may move the window by the frame's width.
bool nearlyCentred(const QWidget& window)
{
    const QPoint offset = window.geometry().center() - availableArea().center();
    return std::abs(offset.x()) <= 8 && std::abs(offset.y()) <= 8;
}

TEST(WindowHelpers, CentreOnScreenPutsTheWindowInTheMiddleOfTheAvailableArea)
{
    ASSERT_TRUE(availableArea().isValid());
    for (const QSize& size : {QSize(200, 100), QSize(301, 157), availableArea().size()}) {
        QWidget window;
        window.resize(size);
        WindowHelpers::centreOnScreen(&window);
        EXPECT_EQ(window.geometry().center(), availableArea().center()) << size.width() << "x" << size.height();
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
    EXPECT_TRUE(nearlyCentred(window)) << window.geometry().center().x() << "," << window.geometry().center().y();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(WindowHelpers, BringToFrontShowsAndActivatesTheWindowWhereItIs)
{
    QWidget window;
    window.setGeometry(10, 20, 120, 80);

    WindowHelpers::bringToFront(&window);

    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(nearlyCentred(window));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace
