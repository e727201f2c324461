#include "support/HelperProcess.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The pinned grid's keys in a program of their own on a display of the test's own, which also shows
// a window of its own under the pointer: whatever the grab lets through reaches that window.
class GlobalSpaceKeyHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        QProcessEnvironment variables;
        variables.insert("QT_QPA_PLATFORM", "xcb");
        variables.insert("DISPLAY", m_display.name());
        m_handler = std::make_unique<HelperProcess>("pinned_keys", variables);
        ask("window");
        ASSERT_TRUE(m_display.movePointer(QPoint(200, 150)));
    }

    // Sends a line and answers the helper's next line.
    QString ask(const QByteArray& line)
    {
        m_handler->writeLine(line);
        return next();
    }
    QString next()
    {
        ++m_lines;
        return m_handler->waitForLines(m_lines).value(m_lines - 1);
    }
    QString type(const QString& key)
    {
        m_display.run("xdotool", {"key", key});
        return next();
    }

    TestDisplay m_display;
    std::unique_ptr<HelperProcess> m_handler;
    qsizetype m_lines = 0;
};

TEST_F(GlobalSpaceKeyHandlerTest, KeysActOnThePinnedGridWhileThePointerIsOverIt)
{
    ASSERT_EQ(ask("add"), "added");
    EXPECT_EQ(type("space"), "quick look");
    EXPECT_EQ(type("BackSpace"), "remove item");
    EXPECT_EQ(type("Delete"), "remove item");
    EXPECT_EQ(type("Return"), "rename");
    // The rename needs Return: it goes to the program with the keyboard from now on, the others stay.
    EXPECT_EQ(type("Return"), "typed Return");
    EXPECT_EQ(type("space"), "quick look");
    // Adding again while Space is held adds nothing, Return included.
    ASSERT_EQ(ask("add"), "added");
    EXPECT_EQ(type("Return"), "typed Return");

    ASSERT_EQ(ask("remove"), "removed");
    EXPECT_EQ(type("space"), "typed Space");
    ASSERT_EQ(ask("add"), "added");
    EXPECT_EQ(type("Return"), "rename");
}

TEST_F(GlobalSpaceKeyHandlerTest, AKeyPressedWithThePointerElsewhereGivesAllKeysBack)
{
    ASSERT_EQ(ask("add"), "added");
    ASSERT_EQ(ask("over no"), "over no");
    // The press that finds the pointer elsewhere acts on nothing and reaches nobody.
    m_display.run("xdotool", {"key", "space"});
    EXPECT_TRUE(waitFor([&] { return ask("keys?") == "keys no"; }));
    EXPECT_EQ(type("space"), "typed Space");
    EXPECT_EQ(type("BackSpace"), "typed Backspace");
}

} // namespace
