#include "support/HelperProcess.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// A shortcut changed in the settings is the one that acts from then on, without a restart; a
// shortcut cleared acts no more.
TEST(HotKeyRegistration, FollowsTheStoredShortcutsAsTheyChange)
{
    TemporaryHome home;
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", "xcb");
    variables.insert("DISPLAY", display.name());
    HelperProcess shortcuts("hot_keys", variables);
    qsizetype lines = 1;
    ASSERT_EQ(shortcuts.waitForLines(lines).value(0), "registered");
    const auto next = [&] {
        ++lines;
        return shortcuts.waitForLines(lines).value(lines - 1);
    };
    const auto type = [&](const QString& keys) {
        display.run("xdotool", {"key", keys});
        return next();
    };
    const auto ask = [&](const QByteArray& line) {
        shortcuts.writeLine(line);
        return next();
    };

    EXPECT_EQ(type("F3"), "toggle grid");
    EXPECT_EQ(ask("option?"), "option no");

    ASSERT_EQ(ask("set ToggleGridShortcutU Alt+F5"), "stored");
    EXPECT_EQ(ask("option?"), "option yes");
    // F3 reaches no one now: the next line is the new shortcut's.
    display.run("xdotool", {"key", "F3"});
    EXPECT_EQ(type("alt+F5"), "toggle grid");

    ASSERT_EQ(ask("set PopOutDropBarShortcut"), "stored");
    display.run("xdotool", {"key", "F4"});
    EXPECT_EQ(type("alt+F5"), "toggle grid");
}

} // namespace
