/*
 * Starts key_grab helper processes on a private X display, sends them commands as lines, types
 * keys there with xdotool and compares the lines the helpers print with those expected. Line
 * counts run from a helper's start, so each later wait asks for a higher total and mid() drops
 * what was already checked. A grab has to be confirmed before keys are typed, or a key could
 * arrive while nothing holds it. The last test runs the helper without X11, where a grab is
 * answered as unavailable.
 */
#include "support/HelperProcess.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The display has to be running by the time its name is read here, so the tests assert isRunning()
// first.
QProcessEnvironment onDisplay(const TestDisplay& display)
{
    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", "xcb");
    variables.insert("DISPLAY", display.name());
    return variables;
}

// Each case: the key as grabbed, and the keys typed with xdotool (with the lock keys that the grab
// must see through toggled around it).
struct LockCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    // Appended as it stands to the helper's "grab 1 " command, hence bytes rather than a QString.
    QByteArray grabbed;
    // Each entry is an xdotool call of its own, run in order; xdotool spells modifiers its own
    // way, "alt+F3" for the grab "Alt+F3".
    QStringList typed;
};

class GlobalKeyGrabberLocks : public ::testing::TestWithParam<LockCase>
{
};

TEST_P(GlobalKeyGrabberLocks, ActsOnTheKeyWhateverTheLockKeys)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    HelperProcess grabber("key_grab", onDisplay(display));
    grabber.writeLine("grab 1 " + GetParam().grabbed);
    ASSERT_EQ(grabber.waitForLines(1).last(), "grabbed 1");

    for (const QString& key : GetParam().typed)
        ASSERT_FALSE(display.run("xdotool", {"key", key}).isNull());
    // Three lines are the grab's reply and one press and release. NumLockOn types three keys, yet
    // only F3 may add to the output; the Num_Lock strokes around it must print nothing.
    const QStringList lines = grabber.waitForLines(3);
    EXPECT_EQ(lines.mid(1), (QStringList {"pressed 1", "released 1"}));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         GlobalKeyGrabberLocks,
                         ::testing::Values(LockCase {"Plain", "F3", {"F3"}},
                                           LockCase {"NumLockOn", "F3", {"Num_Lock", "F3", "Num_Lock"}},
                                           LockCase {"CapsLockOn", "F4", {"Caps_Lock", "F4", "Caps_Lock"}},
                                           LockCase {"WithModifier", "Alt+F3", {"alt+F3"}},
                                           LockCase {"Letter", "Ctrl+Shift+K", {"ctrl+shift+k"}}),
                         [](const auto& info) { return info.param.name; });

TEST(GlobalKeyGrabber, ActsOnceForAKeyHeldAndOnItsRelease)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    HelperProcess grabber("key_grab", onDisplay(display));
    grabber.writeLine("grab 2 F4");
    ASSERT_EQ(grabber.waitForLines(1).last(), "grabbed 2");

    // keydown leaves the key held after xdotool exits, so the press can be checked before any
    // release exists.
    ASSERT_FALSE(display.run("xdotool", {"keydown", "F4"}).isNull());
    EXPECT_EQ(grabber.waitForLines(2).last(), "pressed 2");
    ASSERT_FALSE(display.run("xdotool", {"keyup", "F4"}).isNull());
    EXPECT_EQ(grabber.waitForLines(3).last(), "released 2");
    // A key the grab does not cover reaches nobody here.
    ASSERT_FALSE(display.run("xdotool", {"key", "shift+F4", "F4"}).isNull());
    // mid(3) drops "grabbed 2" and the first press and release, leaving the pair that the plain F4
    // brought.
    EXPECT_EQ(grabber.waitForLines(5).mid(3), (QStringList {"pressed 2", "released 2"}));
}

// Held past the repeat delay a key repeats again and again, and each repeat comes to the grabber as
// the server sends it; the key still acts once, on its release. A second grabbed key typed after the
// holds shows that everything they brought has arrived.
TEST(GlobalKeyGrabber, AKeyHeldThroughItsRepeatsActsOnceOnItsRelease)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    // Repeats after 50 ms, a hundred a second: a second's hold repeats the key about ninety times.
    ASSERT_FALSE(display.run("xset", {"r", "rate", "50", "100"}).isNull());
    HelperProcess grabber("key_grab", onDisplay(display));
    grabber.writeLine("grab 3 F3");
    ASSERT_EQ(grabber.waitForLines(1).last(), "grabbed 3");
    // F5 is the key that marks the end: its release can only be printed after what the F3 holds
    // brought.
    grabber.writeLine("grab 4 F5");
    ASSERT_EQ(grabber.waitForLines(2).last(), "grabbed 4");

    constexpr int kHolds = 3;
    for (int hold = 0; hold < kHolds; ++hold) {
        ASSERT_FALSE(display.run("xdotool", {"keydown", "F3"}).isNull());
        // Keeps this process's event loop turning during the hold, which a plain sleep would not.
        QTest::qWait(1000);
        ASSERT_FALSE(display.run("xdotool", {"keyup", "F3"}).isNull());
    }
    ASSERT_FALSE(display.run("xdotool", {"key", "F5"}).isNull());
    QStringList lines;
    // Two lines are there already, so a single wait for two could return too early. The poll asks
    // again until F5's release is among the lines, and leaves the list it last read in lines for
    // the comparison below.
    ASSERT_TRUE(waitFor([&] { return (lines = grabber.waitForLines(2)).contains("released 4"); }))
        << lines.join(' ').toStdString();
    // Ten lines in all: two grab replies, three holds of two lines each, and F5's pair. A single
    // repeat reported as a press or release would make the list longer and fail the comparison.
    QStringList expected {"grabbed 3", "grabbed 4"};
    for (int hold = 0; hold < kHolds; ++hold)
        expected += QStringList {"pressed 3", "released 3"};
    expected += QStringList {"pressed 4", "released 4"};
    // Joined into one std::string on each side so that a failure prints readable text.
    EXPECT_EQ(lines.join(", ").toStdString(), expected.join(", ").toStdString());
}

TEST(GlobalKeyGrabber, AKeyAnotherProgramHoldsIsReportedInUseAndUngrabbingGivesItBack)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    HelperProcess holder("key_grab", onDisplay(display));
    holder.writeLine("grab 1 space");
    ASSERT_EQ(holder.waitForLines(1).last(), "grabbed 1");

    // A second process is needed because the X server refuses a key grab only when another client
    // holds the same combination.
    HelperProcess other("key_grab", onDisplay(display));
    other.writeLine("grab 5 space");
    EXPECT_EQ(other.waitForLines(1).last(), "in use 5");
    // The window gives this process somewhere to receive an ordinary key press, which it reports
    // as "typed".
    other.writeLine("window");
    ASSERT_EQ(other.waitForLines(2).last(), "window shown");
    ASSERT_TRUE(display.movePointer(QPoint(200, 150)));

    ASSERT_FALSE(display.run("xdotool", {"key", "space"}).isNull());
    EXPECT_EQ(holder.waitForLines(3).mid(1), (QStringList {"pressed 1", "released 1"}));

    holder.writeLine("ungrab 1");
    ASSERT_EQ(holder.waitForLines(4).last(), "ungrabbed 1");
    ASSERT_FALSE(display.run("xdotool", {"key", "space"}).isNull());
    EXPECT_EQ(other.waitForLines(3).last(), "typed Space");
    // Checked after the other process has printed its key, so the second space has already been
    // delivered. The holder still has its four lines: grabbed, pressed, released, ungrabbed.
    EXPECT_EQ(holder.waitForLines(4).size(), 4);
}

// Where the pointer was as the key came up, as Qt places things: at Qt's scale factor 2 the
// global coordinates are half the device pixels'.
struct PointerCase
{
    const char* name;
    QByteArray scaleFactor;
    // In device pixels of the X display, whatever the scale factor.
    QPoint rootPosition;
    QString expected;
};

class GlobalKeyGrabberPointer : public ::testing::TestWithParam<PointerCase>
{
};

TEST_P(GlobalKeyGrabberPointer, AReleaseTellsWhereThePointerWasInQtCoordinates)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    QProcessEnvironment variables = onDisplay(display);
    // Has to be in the environment before the helper starts, since Qt reads the scale factor as
    // the application comes up.
    variables.insert("QT_SCALE_FACTOR", GetParam().scaleFactor);
    HelperProcess grabber("key_grab", variables);
    grabber.writeLine("grab 1 F3");
    ASSERT_EQ(grabber.waitForLines(1).last(), "grabbed 1");

    ASSERT_TRUE(display.movePointer(GetParam().rootPosition));
    ASSERT_FALSE(display.run("xdotool", {"key", "F3"}).isNull());
    // The release must be in before "where" is asked, because the answer describes the last
    // release seen. For ScaledTwice the pointer at 300,202 gives 150,101; both coordinates are
    // even, so halving leaves nothing to round.
    ASSERT_EQ(grabber.waitForLines(3).last(), "released 1");
    grabber.writeLine("where");
    EXPECT_EQ(grabber.waitForLines(4).last(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         GlobalKeyGrabberPointer,
                         ::testing::Values(PointerCase {"Unscaled", "1", {300, 201}, "last release at 300,201"},
                                           PointerCase {"ScaledTwice", "2", {300, 202}, "last release at 150,101"}),
                         [](const auto& info) { return info.param.name; });

// The helper still answers the command, and with a reply different from "in use", so a caller can
// tell a platform without grabs from a key that is taken.
TEST(GlobalKeyGrabber, OffX11NothingIsGrabbed)
{
    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", "offscreen");
    HelperProcess grabber("key_grab", variables);
    grabber.writeLine("grab 1 F3");
    EXPECT_EQ(grabber.waitForLines(1).last(), "unavailable 1");
}

} // namespace
