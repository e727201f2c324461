/*
 * Runs the pointer_watch helper in its own process, makes clicks on a private X display and reads
 * what the helper prints. It announces at start whether it is monitoring, then prints a line for a
 * press and answers "down?" with the button state; line counts run from its start.
 */
#include "support/HelperProcess.h"
#include "support/TestDisplay.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The monitor in a process of its own on the given platform (and X display).
QProcessEnvironment platform(const QString& name, const QString& display = {})
{
    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", name);
    variables.insert("DISPLAY", display);
    return variables;
}

TEST(GlobalPointerMonitor, SeesClicksAndHeldButtonsAnywhereOnTheDisplay)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    HelperProcess watcher("pointer_watch", platform("xcb", display.name()));
    ASSERT_EQ(watcher.waitForLines(1), QStringList {"monitoring yes"});

    ASSERT_TRUE(display.click(QPoint(300, 200)));
    EXPECT_EQ(watcher.waitForLines(2).last(), "pressed");

    ASSERT_FALSE(display.run("xdotool", {"mousedown", "1"}).isNull());
    EXPECT_EQ(watcher.waitForLines(3).last(), "pressed");
    watcher.writeLine("down?");
    EXPECT_EQ(watcher.waitForLines(4).last(), "down yes");
    ASSERT_FALSE(display.run("xdotool", {"mouseup", "1"}).isNull());
    // As the release is silent, the state has to be asked for, and the answer is the very next
    // line, 5.
    watcher.writeLine("down?");
    EXPECT_EQ(watcher.waitForLines(5).last(), "down no");
}

TEST(GlobalPointerMonitor, OffX11ItWatchesNothingAndSeesNoButtonDown)
{
    HelperProcess watcher("pointer_watch", platform("offscreen"));
    ASSERT_EQ(watcher.waitForLines(1), QStringList {"monitoring no"});
    watcher.writeLine("down?");
    EXPECT_EQ(watcher.waitForLines(2).last(), "down no");
}

} // namespace
