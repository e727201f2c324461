/*
 * Runs a DebugConsoleController in place of the shared task console and checks what its view,
 * history and buttons hold. Some tests run a script task through the environment and read what the
 * run wrote, while others append text directly. Text is kept in the console's history and reaches
 * the view through showPendingOutput() or, once the window is shown, through the event loop. A
 * test that needs text in the view of a hidden console must therefore ask for it first. Colour,
 * weight and line structure are read from the QTextDocument behind the view.
 */
#include "engine_windows/console/DebugConsoleController.h"

#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/database/GridDatabase.h"
#include "engine/support/KeychainLoginPane.h"
#include "engine/task/Task.h"
#include "engine/task/support/TaskTestEnvironment.h"
#include "platform/os/SecretStore.h"
#include "support/KeyringCalls.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

const QString kPaneName = "QuillbinConsoleTestLogin";
const QString kService = "Quillbin Console Test Service";
// The tick lies outside ASCII, so the secret's UTF-8 bytes are not simply its characters; the
// base64 check below encodes those bytes.
const QString kSecret = "console secret ✓";

// The console's text, fragment by fragment, with the format each was written in.
std::vector<QTextFragment> fragments(const QTextDocument& document)
{
    std::vector<QTextFragment> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            found.push_back(it.fragment());
    }
    return found;
}

// The format of the fragment holding the text.
std::optional<QTextCharFormat> formatOf(const QTextDocument& document, const QString& text)
{
    // The first match wins, so the text looked for must lie within one fragment: a phrase split by
    // a change of format is not found.
    for (const QTextFragment& fragment : fragments(document)) {
        if (fragment.text().contains(text))
            return fragment.charFormat();
    }
    return std::nullopt;
}

class DebugConsoleControllerTest : public ::testing::Test
{
protected:
    DebugConsoleControllerTest()
    {
        // The factory is registered before a test body runs, because the action names this pane in
        // its OptionsNIB header. The registry outlives the fixture, so the destructor takes the
        // entry out again.
        OptionsPaneRegistry::registerPane(kPaneName, [] { return std::make_unique<KeychainLoginPane>(kService); });
    }
    ~DebugConsoleControllerTest() override { OptionsPaneRegistry::unregisterPane(kPaneName); }

    // Members are destroyed in reverse order: the replacement goes first, while the console it was
    // given still exists, and the environment last.
    TaskTestEnvironment env;
    DebugConsoleController console;
    TaskConsole::Replacement installedConsole = TaskConsole::replaceShared(console);
};

TEST_F(DebugConsoleControllerTest, ARunShowsMaskedSecretsABoldBannerAndUnrecognisedOutputInRed)
{
    // Stored before the task starts, under the pane's service and the same account as the action's
    // username variable, so that the run has a password to find.
    const SecretStore::Result stored = KeyringCalls::store(kService, "carol", kSecret);
    ASSERT_TRUE(stored.ok()) << "the keyring refused the password: " << stored.error.toStdString();
    const GridActionPtr action
        = env.addScriptAction("Console Probe", "echo 'this is not a command line'\nprintf 'Text: done\\n'",
                              {"OptionsNIB: " + kPaneName}, {{"username", "carol"}, {"db_password", "hunter2"}});
    ASSERT_TRUE(action);
    const TaskPtr task = env.startTask(action);
    const bool finished = env.runUntilFinished(task);
    // Removed before the result is asserted: a failed ASSERT leaves the test at once and would
    // leave the password in the keyring.
    KeyringCalls::remove(kService, "carol");
    ASSERT_TRUE(finished);
    console.showPendingOutput();

    const QTextDocument& document = *console.debugOutput()->document();
    const QString text = document.toPlainText();
    // Both kinds of secret are covered: the password from the keyring and the db_password variable
    // passed with the action. The mask has four dots for either, so it does not give away the
    // length.
    EXPECT_TRUE(text.contains("\"password\" \"••••\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"db_password\" \"••••\"")) << text.toStdString();
    EXPECT_FALSE(text.contains("hunter2"));
    EXPECT_FALSE(text.contains(kSecret));
    // A secret could also leak in encoded form, which the plain-text search above would miss.
    EXPECT_FALSE(text.contains(QString::fromLatin1(kSecret.toUtf8().toBase64())));

    const QColor textColor = console.palette().color(QPalette::Text);
    const std::optional<QTextCharFormat> banner = formatOf(document, "[Launching task with command line:");
    ASSERT_TRUE(banner);
    // Weights are compared by order, not equality: the banners must be at least bold, and the
    // script's own output lighter than that.
    EXPECT_GE(banner->fontWeight(), int(QFont::Bold));
    EXPECT_EQ(banner->foreground().color(), textColor);
    const std::optional<QTextCharFormat> end = formatOf(document, "[Task completed]");
    ASSERT_TRUE(end);
    EXPECT_GE(end->fontWeight(), int(QFont::Bold));
    const std::optional<QTextCharFormat> unrecognised = formatOf(document, "this is not a command line");
    ASSERT_TRUE(unrecognised);
    EXPECT_EQ(unrecognised->foreground().color(), QColor(Qt::red));
    EXPECT_LT(unrecognised->fontWeight(), int(QFont::Bold));
    const std::optional<QTextCharFormat> command = formatOf(document, "Text: done");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->foreground().color(), textColor);
    EXPECT_LT(command->fontWeight(), int(QFont::Bold));

    EXPECT_TRUE(console.editLastButton()->isEnabled());
    EXPECT_TRUE(console.rerunLastButton()->isEnabled());
    EXPECT_FALSE(console.isVisible());
}

// The console is made at start-up so that every run writes to it, but most are never looked at: it
// makes no widget until it is first shown, and then its buttons say what the runs before allow.
TEST_F(DebugConsoleControllerTest, AConsoleNeverShownHoldsNoWidgetsYetKeepsWhatItsButtonsWillShow)
{
    console.appendBoldDebugOutput("[Running Probe]");
    console.appendDebugOutput("output", TaskConsole::Color::Text);
    // Checked before the first use of debugOutput() or a button: other tests here use these on a
    // console that was not shown, so they give a widget without a show().
    EXPECT_TRUE(console.findChildren<QWidget*>().isEmpty());

    console.show();
    EXPECT_TRUE(console.editLastButton()->isVisible());
    EXPECT_TRUE(console.debugOutput()->isVisible());
    EXPECT_TRUE(console.editLastButton()->isEnabled());
    EXPECT_TRUE(console.rerunLastButton()->isEnabled());
    EXPECT_NE(console.findChild<QPushButton*>("clear"), nullptr);
    console.showPendingOutput();
    EXPECT_TRUE(console.debugOutput()->toPlainText().contains("output"));
}

TEST_F(DebugConsoleControllerTest, ClearingKeepsTheLastTaskAndARerunOfADeletedGridActionIsRefused)
{
    const GridActionPtr action = env.addScriptAction("Rerun Probe", "printf 'Text: once\\n'");
    ASSERT_TRUE(action);
    const TaskPtr task = env.startTask(action);
    ASSERT_TRUE(env.runUntilFinished(task));
    console.clear();
    EXPECT_TRUE(console.debugOutput()->toPlainText().isEmpty());
    ASSERT_TRUE(console.lastRunTask());

    // The view has just been cleared, so the "[Task completed]" awaited below can come only from
    // this second run.
    console.rerunLast();
    // A hidden console lays its text out only when asked.
    ASSERT_TRUE(env.runUntil([&] {
        console.showPendingOutput();
        return console.debugOutput()->toPlainText().contains("[Task completed]");
    }));
    EXPECT_TRUE(env.alerts.alerts().empty());

    // The console still holds its last task, but the grid action it came from is gone from the
    // database. No alert had been recorded until now, so the single one below belongs to this
    // refused rerun.
    GridDatabase::sharedGridDatabase().getGridActionWithId(action->aId())->remove();
    console.rerunLast();
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts().front().title, "Missing Grid Action");
    EXPECT_EQ(env.alerts.alerts().front().message, "The last run grid action could not be found.");
    EXPECT_FALSE(console.rerunLastButton()->isEnabled());
}

// Far more output than the console keeps, shown as it comes: the view holds the line saying what was
// dropped and then exactly the history, never more.
TEST_F(DebugConsoleControllerTest, AFloodOfOutputLeavesOnlyTheMostRecentInTheView)
{
    // A line is 71 characters without its number, so 6291456 / 71 gives 88612 lines; with the
    // numbers, the total is above 6 MiB of characters.
    const QString line = QString(70, QLatin1Char('z')) + QLatin1Char('\n');
    constexpr int kLines = 6 * 1024 * 1024 / 71;
    for (int i = 0; i < kLines; ++i) {
        console.appendDebugOutput(QString::number(i) + line,
                                  i % 3 ? TaskConsole::Color::Red : TaskConsole::Color::Text);
        // Shows the output at i = 0, 15000 and so on up to 75000, so that the view must drop text
        // it has already laid out, not just skip text it never showed.
        if (i % 15000 == 0)
            console.showPendingOutput();
    }
    console.showPendingOutput();

    const ConsoleHistory& history = console.history();
    // Without dropped lines the comparisons below would prove nothing about trimming.
    ASSERT_GT(history.droppedLines(), 0);
    EXPECT_LE(history.size(), ConsoleHistory::kDefaultLimit);
    const QString shown = console.debugOutput()->toPlainText();
    EXPECT_EQ(shown, history.droppedNotice() + history.text());
    EXPECT_TRUE(shown.startsWith("[Earlier output dropped: "));
    EXPECT_TRUE(shown.endsWith(QString::number(kLines - 1) + line));
    // An undo stack would hold on to the text removed from the view, and memory would grow despite
    // the limit.
    EXPECT_FALSE(console.debugOutput()->document()->isUndoAvailable());

    console.clear();
    EXPECT_TRUE(console.debugOutput()->toPlainText().isEmpty());
    EXPECT_EQ(console.history().size(), 0);
}

// A view lays a line out whole: one line of a megabyte, come while the console was hidden, shows as
// lines of a thousand characters once it is opened, and every character of it is there.
TEST_F(DebugConsoleControllerTest, AMegabyteLineShowsInLinesOfAThousandCharacters)
{
    QString line;
    for (int i = 0; i < 16; ++i) {
        // Sixteen reads of 62500 make 1000000 characters. Each read has its own letter, 'a' to
        // 'p', so a lost or swapped piece shows in the final comparison. A read fills 62.5 lines,
        // so some lines must join the end of one read to the start of the next.
        const QString read(62500, QLatin1Char('a' + i));
        console.appendDebugOutput(read, TaskConsole::Color::Text);
        line += read;
    }
    console.show();
    // Waits on the history, not on the text, as the view may fill over several turns of the event
    // loop.
    ASSERT_TRUE(env.runUntil([&] { return !console.history().hasChanges(); }));

    const QTextDocument& document = *console.debugOutput()->document();
    // 1000000 / 1000 gives exactly 1000 blocks; a line break after the last one would add an empty
    // block.
    EXPECT_EQ(document.blockCount(), 1000);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        ASSERT_EQ(block.text().size(), 1000) << block.blockNumber();
    // toPlainText() puts a newline between blocks. The input had none, so removing them must give
    // it back unchanged.
    EXPECT_EQ(console.debugOutput()->toPlainText().remove(QLatin1Char('\n')), line);
    console.hide();
}

// On screen, the console shows what comes in batches of its own; hidden, it lays out nothing until shown.
TEST_F(DebugConsoleControllerTest, TheViewCatchesUpByItselfWhileOnScreen)
{
    console.appendDebugOutput("while hidden\n", TaskConsole::Color::Text);
    // Here the wait is meant to run out: after 300 ms of event loop the hidden view must still be
    // empty.
    EXPECT_FALSE(env.runUntil([&] { return !console.debugOutput()->toPlainText().isEmpty(); }, 300));

    console.show();
    ASSERT_TRUE(env.runUntil([&] { return console.debugOutput()->toPlainText() == "while hidden\n"; }));
    // Appended while the window is on screen; nothing in this test calls showPendingOutput(), so
    // the view has to pick it up itself.
    console.appendBoldDebugOutput("[Task completed]\n");
    ASSERT_TRUE(
        env.runUntil([&] { return console.debugOutput()->toPlainText() == "while hidden\n[Task completed]\n"; }));
    console.hide();
}

} // namespace
