#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/TestDisplay.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

constexpr QRect kWindow(100, 100, 200, 150);

QProcessEnvironment xcbOnDisplay(const TestDisplay& display)
{
    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", "xcb");
    variables.insert("DISPLAY", display.name());
    return variables;
}

// Each showing is painted once and is on screen whole, though the server's own exposures of the
// mapping never reach Qt; an exposure the server makes later still does.
TEST(MapExposure, AShowingIsExposedOnceAndLaterExposuresStillArrive)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    HelperProcess window("map_expose", xcbOnDisplay(display));

    window.writeLine("show");
    window.writeLine("settle");
    EXPECT_EQ(window.waitForLines(2), (QStringList {"expose 200x150", "settled"}));
    const QImage shown = ScreenCapture::grabWhenStill(display.name(), [] { return kWindow; });
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(Qt::green));

    window.writeLine("redraw");
    EXPECT_EQ(window.waitForLines(3).last(), "expose 200x150");

    window.writeLine("hide");
    window.writeLine("show");
    window.writeLine("settle");
    EXPECT_EQ(window.waitForLines(5).mid(3), (QStringList {"expose 200x150", "settled"}));
}

} // namespace
