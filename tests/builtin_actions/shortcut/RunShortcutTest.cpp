/*
 * Tests running shortcuts by click and by drop, viewing them, and turning a shortcut's error
 * output into a notification. The fixture writes small shell scripts as shortcuts and puts a
 * recording script in front of the real tool, so a test can compare both the outcome and the exact
 * sequence of tool starts. Runs are asynchronous: a test starts one, waits for its finish, and
 * waits again for a notification before comparing.
 */
#include "builtin_actions/shortcut/RunShortcut.h"

#include "../support/BuiltInRunFixture.h"
#include "builtin_actions/shortcut/ShortcutsTool.h"
#include "platform/os/UserDefaults.h"
#include "support/BareDesktop.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>
#include <optional>

namespace {

// Truncates whatever is at the path, so a test can replace a program the constructor wrote. The
// owner's execute permission is needed because the file is started as a program. A failed
// assertion leaves only this helper, not the test that called it.
void writeProgram(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The real tool over shortcuts of the test's own; the setting names a stand-in that records the
// tool's arguments and hands over to it.
class RunShortcutTest : public BuiltInRunFixture
{
protected:
    RunShortcutTest()
    {
        const QString shortcuts = dispatch.env.home.supportFolder() + "/Shortcuts/";
        // Writes its arguments one per line into a file beside itself, which is how a test sees
        // the input that arrived.
        writeProgram(shortcuts + "Collect Files", "printf '%s\\n' \"$@\" > \"$0.input\"\n");
        writeProgram(shortcuts + "Explode", "printf 'Error: boom\\n' >&2\nexit 1\n");
        writeProgram(shortcuts + "Fail Quietly", "exit 3\n");
        // Each argument is written with a NUL after it and each start ends with a line feed, so
        // blanks in names stay unambiguous. The exec then replaces the script, so the caller gets
        // the real tool's output and exit status.
        writeProgram(m_tool,
                     "printf '%s\\0' \"$@\" >> \"$0.launches\"\nprintf '\\n' >> \"$0.launches\"\n"
                     "exec '" QUILLBIN_SHORTCUTS_TOOL "' \"$@\"\n");
        UserDefaults::standardUserDefaults().setValue(ShortcutsTool::kToolPathKey, m_tool);
    }

    GridActionPtr storedItem(const QString& shortcut) const
    {
        return dispatch.storedGridAction("Run Shortcut", {{RunShortcut::kShortcutNameKey, shortcut}});
    }

    // The tool's argument lists, one "|"-joined line per start.
    QStringList toolLaunches() const
    {
        QFile file(m_tool + ".launches");
        // Before the first start there is no file; the open fails, nothing is read and the list is
        // empty.
        file.open(QIODevice::ReadOnly);
        QStringList launches;
        for (const QByteArray& launch : file.readAll().split('\n'))
            if (!launch.isEmpty())
                launches.append(QString::fromUtf8(launch.chopped(1)).replace(QChar(0), QChar('|')));
        return launches;
    }

    // Initialised after the base class, whose environment supplies the root, and before the
    // constructor body, which writes the program here.
    QString m_tool = dispatch.env.home.root() + "/bin/shortcuts-tool";
};

TEST_F(RunShortcutTest, DroppedFilesAreTheShortcutsInputAndSuccessIsAnnounced)
{
    const QString first = dispatch.makeFile("p1.txt");
    // The blank in the name shows that each path reaches the shortcut as one argument.
    const QString second = dispatch.makeFile("p 2.txt");
    const auto reply = drop(storedItem("Collect Files"), {first, second});
    ASSERT_TRUE(waitForFinish(*reply));

    EXPECT_EQ(reply->finishes, QList<bool> {true});
    EXPECT_EQ(toolLaunches(), QStringList({"list", "run|Collect Files|--input-path|" + first + "|" + second}));
    QFile input(dispatch.env.home.supportFolder() + "/Shortcuts/Collect Files.input");
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(input.readAll()), first + "\n" + second + "\n");
    // The finish may be told before the notification has gone out, so it gets a wait of its own.
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    EXPECT_EQ(sentNotifications(), QStringList {"Run Shortcut Completed|Collect Files Successful"});
    EXPECT_EQ(dispatch.env.notifications.last("QBTaskShowExitStatus").value("success"), true);
}

// The tool's path is a setting, so it may be anything, however slow: the click returns at once and
// the application goes on serving while the tool lists.
TEST_F(RunShortcutTest, AClickDoesNotWaitForTheToolToList)
{
    const QString gate = m_tool + ".gate";
    const QString listed = m_tool + ".listed";
    // Replaces the recording tool with one whose "list" holds until the gate file exists, then
    // leaves the "listed" file. It gives up after 100 sleeps of 0.05 s, about 5 s, so a missing
    // gate cannot hang it forever.
    writeProgram(m_tool,
                 "printf '%s\\0' \"$@\" >> \"$0.launches\"\nprintf '\\n' >> \"$0.launches\"\n"
                 "if [ \"$1\" = list ]; then\n"
                 "  i=0; while [ ! -e \"$0.gate\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                 "  : > \"$0.listed\"\n"
                 "fi\n"
                 "exec '" QUILLBIN_SHORTCUTS_TOOL "' \"$@\"\n");

    const auto reply = click(storedItem("Collect Files"));

    EXPECT_FALSE(QFileInfo::exists(listed)) << "the click waited for the tool";
    ASSERT_TRUE(dispatch.env.runUntil([&] { return toolLaunches() == QStringList {"list"}; }));
    bool served = false;
    // A zero timer fires only when the event loop turns; with "listed" still absent afterwards,
    // the loop must have turned while the tool was held.
    QTimer::singleShot(0, [&served] { served = true; });
    ASSERT_TRUE(dispatch.env.runUntil([&] { return served; }));
    EXPECT_FALSE(QFileInfo::exists(listed)) << "the event loop turned only once the tool had listed";
    EXPECT_TRUE(reply->finishes.isEmpty());

    // Opening for writing creates the gate file, which lets the held tool go on.
    ASSERT_TRUE(QFile(gate).open(QIODevice::WriteOnly));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    EXPECT_EQ(toolLaunches(), QStringList({"list", "run|Collect Files"}));
}

// The error the tool's view ends with; empty when it showed the shortcut.
QString viewShortcut(const QString& name)
{
    // An optional tells a view that has not ended from one that ended with an empty error; the
    // first comes back as "not ended".
    std::optional<QString> error;
    ShortcutsTool::viewShortcut(name, [&error](const QString& said) { error = said; });
    EXPECT_TRUE(waitFor([&] { return error.has_value(); }));
    return error.value_or("not ended");
}

TEST_F(RunShortcutTest, ViewOpensTheShortcutWithTheDesktopsDefaultApplication)
{
    EXPECT_EQ(viewShortcut("Explode"), "");
    ASSERT_TRUE(desktop.waitForLaunches("xdg-open", 1));
    EXPECT_EQ(desktop.recordedArguments("xdg-open"),
              QStringList {dispatch.env.home.supportFolder() + "/Shortcuts/Explode"});
    EXPECT_EQ(toolLaunches(), QStringList {"view|Explode"});
}

// With nothing to open the shortcut, the view ends saying why.
TEST_F(RunShortcutTest, ViewWithNothingToOpenTheShortcutSaysWhy)
{
    const BareDesktop bare(dispatch.env.home.root() + "/bare");
    ASSERT_TRUE(bare.hasOpener()) << "the system has xdg-open";
    const QString path = dispatch.env.home.supportFolder() + "/Shortcuts/Explode";
    EXPECT_EQ(viewShortcut("Explode"),
              QString("Error: The shortcut \"Explode\" could not be opened: xdg-open: %1 '%2'")
                  .arg(BareDesktop::kNoMethod, path));
    EXPECT_EQ(toolLaunches(), QStringList {"view|Explode"});
}

// One failing click: the tool starts it should cause and the notifications it should send. An
// empty notification list means that none may be sent.
struct FailureCase
{
    const char* name;
    const char* shortcut;
    QStringList toolLaunches;
    QStringList notifications;
};

class RunShortcutFailureTest : public RunShortcutTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(RunShortcutFailureTest, AClickThatFailsSaysWhyWhenItCan)
{
    const FailureCase& test = GetParam();
    const auto reply = click(storedItem(test.shortcut));
    ASSERT_TRUE(waitForFinish(*reply));

    EXPECT_EQ(reply->finishes, QList<bool> {false});
    EXPECT_EQ(toolLaunches(), test.toolLaunches);
    // Only an expected notification can be waited for; otherwise the list is compared as it stands
    // once the run has finished.
    if (!test.notifications.isEmpty()) {
        ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    }
    EXPECT_EQ(sentNotifications(), test.notifications);
    EXPECT_EQ(dispatch.env.notifications.last("QBTaskShowExitStatus").value("success"), false);
}

// A name missing from the tool's list stops after "list", without a "run". Names are compared
// exactly: "Explode " is not "Explode", and its own blank plus the message's blank make the two in
// the expected text.
const FailureCase kFailures[] = {
    {"UnknownNameRunsNothing",
     "Renamed Since",
     {"list"},
     {"Run Shortcut Failed|Renamed Since could not be found.\nThe shortcut may have been deleted."}},
    {"TrailingBlankIsAnotherName",
     "Explode ",
     {"list"},
     {"Run Shortcut Failed|Explode  could not be found.\nThe shortcut may have been deleted."}},
    {"ErrorTextIsShownWithoutItsPrefix", "Explode", {"list", "run|Explode"}, {"Run Shortcut Failed|boom"}},
    {"NoErrorTextNoNotification", "Fail Quietly", {"list", "run|Fail Quietly"}, {}},
};

// The case name becomes part of the test's name, so it must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RunShortcutFailureTest, ::testing::ValuesIn(kFailures), [](const auto& info) {
    return std::string(info.param.name);
});

struct TextCase
{
    const char* name;
    QByteArray errorOutput;
    std::optional<QString> text;
};

class RunShortcutFailureTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(RunShortcutFailureTextTest, ErrorOutputIsCleanedForTheNotification)
{
    EXPECT_EQ(RunShortcut::failureText(GetParam().errorOutput), GetParam().text);
}

// No text at all is expected for empty output and for bytes that are not UTF-8, such as 0xff,
// which UTF-8 never contains. Only line breaks are trimmed at the ends; blanks are kept.
const TextCase kTexts[] = {
    {"PrefixAndLineFeedGo", "Error: boom\n", QString("boom")},
    {"NoPrefixOnlyLineBreaksGo", "\r\nit broke\r\n", QString("it broke")},
    {"PrefixOnlyAtTheStart", "Not an Error: here", QString("Not an Error: here")},
    {"BlanksStay", "  spaced  ", QString("  spaced  ")},
    {"Empty", "", std::nullopt},
    {"NotUtf8", "\xff\xfe broken", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, RunShortcutFailureTextTest, ::testing::ValuesIn(kTexts), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
