/*
 * Checks what the "qb" tool prints and returns when it talks to the real application over the
 * test's session bus. Each row of two tables gives a grid, a Drop Bar and a list of tool calls;
 * the fixture stores the first two, starts the application, then runs the calls one after another
 * and compares output, error stream and exit code. Storing comes before starting, and a row that
 * looks at stored stacks does so after the application has stopped. The last test uses the same
 * fixture without a table, for two tools waiting at the same time.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using PreparedHome::GridRow;

// Every kind of grid item a run can meet, in the order "list" shows them; the nameless one is left out.
const QList<GridRow> kGrid {
    {"Echo", "Echo"},
    {"Files Only", "Files Only"},
    {"", "Echo"},
    {"Fail", "Fail"},
    {"Broken Type", "No Such Action"},
    {"Meet A", "Rendezvous", {{"me", "A"}, {"partner", "B"}}},
    {"Meet B", "Rendezvous", {{"me", "B"}, {"partner", "A"}}},
};

// Output begins with an empty line, and a list ends with one: for an empty grid the heading is
// followed by "\n" alone.
const QString kListHeading = "\nAvailable Quillbin Actions:\n---------------------------\n";
const QString kEmoji = QStringLiteral("\U0001F600");

// One call of the tool. runSteps expands "{files}" in both the arguments and the expected output,
// and expects nothing on standard error, so the text of an error belongs in standardOutput too.
struct Step
{
    QStringList arguments;
    QString standardOutput;
    int exitCode;
};

// Declared early because the hooks of BridgeCase take a reference to the fixture, which is defined
// further down.
class BridgeFixture;

// One table row. Both hooks default to an empty function, which the test checks for before
// calling, so a row may leave them out; a row with only a check still needs {} in the place of
// prepare.
struct BridgeCase
{
    // Becomes part of the test's name, so it must be unique within its table and made of
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    QList<GridRow> grid;
    QVariantList dropBars;
    // All run against the same application, so a step sees what the steps before it changed.
    QList<Step> steps;
    // Run once the application is up, before the first step.
    std::function<void(BridgeFixture&)> prepare {};
    // Run once the application has quit, with what it stored.
    std::function<void(BridgeFixture&)> check {};
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter; otherwise
// it would print the bytes of the struct.
void PrintTo(const BridgeCase& bridgeCase, std::ostream* stream)
{
    *stream << bridgeCase.name;
}

// The public part is what the hooks of a table row need, since they are plain lambdas and not
// members. Steps run in the folder of the test's files, which is why a relative "one.txt" comes
// back as "{files}/one.txt".
class BridgeFixture : public SessionBusTest
{
public:
    // "{files}" in arguments and expected output stands for the folder of the test's files.
    QString expand(QString text) const { return text.replace("{files}", m_files.path()); }
    const TemporaryHome& home() const { return m_home; }
    void allowWarning(const QString& text) { m_application.allowWarning(text); }

protected:
    void SetUp() override
    {
        // A fatal failure in the base's SetUp only leaves that function; the macro makes this one
        // return as well, before it uses the bus.
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        // The desktop's notification server, which hears of every stack added to the Drop Bar.
        m_notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
        ASSERT_TRUE(m_notifications->isRegistered());
        ASSERT_TRUE(m_files.isValid());
        for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
            QFile file(m_files.filePath(name));
            // Opening for writing is enough to create the file. It stays empty, as the expected
            // replies name paths and not contents.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The folder that both tools of the concurrent test drop on their actions.
        ASSERT_TRUE(QDir(m_files.path()).mkdir("meet"));
    }

    // Stores the grid, the actions and the Drop Bar before the start, so that the application
    // finds them when it comes up. Its assertions only leave this function, so callers must look
    // at HasFatalFailure() before they go on.
    void launch(const QList<GridRow>& grid, const QVariantList& dropBars)
    {
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, grid));
        ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
        ASSERT_TRUE(PreparedHome::writeDropBars(dropBars));
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    }

    // Uses expectations rather than assertions, so one wrong reply does not hide the results of
    // the later steps. The expanded command is added to each message to tell the steps of a row
    // apart.
    void runSteps(const QList<Step>& steps)
    {
        for (const Step& step : steps) {
            QStringList arguments;
            for (const QString& argument : step.arguments)
                arguments.append(expand(argument));
            const QbResult result = runQb(arguments, m_bus.address(), m_files.path());
            const std::string command = "qb " + arguments.join(' ').toStdString();
            EXPECT_EQ(result.standardOutput.toStdString(), expand(step.standardOutput).toStdString()) << command;
            // Holds for refused commands as well: their "Error: ..." text is expected on standard
            // output, with exit code 1.
            EXPECT_EQ(result.standardError.toStdString(), "") << command;
            EXPECT_EQ(result.exitCode, step.exitCode) << command;
        }
    }

    TemporaryHome m_home;
    // Made in SetUp and not with the other members, because it needs a connection to the bus that
    // the base has checked by then.
    std::unique_ptr<FakeNotificationServer> m_notifications;
    QTemporaryDir m_files;
    // Declared last, so it is destroyed first, while the home, the files and the notification
    // server still exist. The bus belongs to the base class and is therefore constructed before
    // its address is asked for here.
    ApplicationUnderTest m_application {m_bus.address()};
};

// Adds only the parameter, which keeps BridgeFixture usable for a plain TEST_F that has none.
class ReplyTest : public BridgeFixture, public testing::WithParamInterface<BridgeCase>
{
};

TEST_P(ReplyTest, PrintsTheApplicationsRepliesAndExitsByTheirOutcome)
{
    const BridgeCase& bridgeCase = GetParam();
    launch(bridgeCase.grid, bridgeCase.dropBars);
    // Without this the steps would run against an application that never started.
    if (HasFatalFailure())
        return;
    if (bridgeCase.prepare)
        bridgeCase.prepare(*this);
    runSteps(bridgeCase.steps);
    if (bridgeCase.check) {
        ASSERT_TRUE(m_application.stop()) << m_application.log().toStdString();
        bridgeCase.check(*this);
    }
}

// "Files Only" treats a click as a drop, as the case with "one.txt" shows. Clicked without a path,
// it is left with text, which it does not take.
const QString kRefusedText
    = "Error: Action 'Files Only' does not support text input and no valid file paths were provided.\n";

// The first argument after the event decides what is dropped: "missing.txt one.txt" arrives as the
// text "missing.txt", although the second file exists. "Broken Type" is listed even though its
// action is not installed, and fails only when run. Replies that start with "Error:" go with exit
// code 1, the others with 0.
INSTANTIATE_TEST_SUITE_P(
    Actions,
    ReplyTest,
    testing::Values(
        BridgeCase {"ListInPositionOrder",
                    kGrid,
                    {},
                    {{{"list"}, kListHeading + "Echo\nFiles Only\nFail\nBroken Type\nMeet A\nMeet B\n\n", 0}}},
        BridgeCase {"ListOfAnEmptyGrid", {}, {}, {{{"list"}, kListHeading + "\n", 0}}},
        BridgeCase {"Click", kGrid, {}, {{{"run", "Echo", "clicked"}, "clicked\n", 0}}},
        BridgeCase {"ClickIgnoresFiles", kGrid, {}, {{{"run", "Echo", "clicked", "one.txt"}, "clicked\n", 0}}},
        BridgeCase {"DropOfFiles",
                    kGrid,
                    {},
                    {{{"run", "Echo", "dragged", "one.txt", "{files}/two.txt"},
                      "files [{files}/one.txt, {files}/two.txt]\n",
                      0}}},
        BridgeCase {"DropOfText", kGrid, {}, {{{"run", "Echo", "dragged", "hello world"}, "text [hello world]\n", 0}}},
        BridgeCase {"DropOfTextWhenTheFirstPathIsMissing",
                    kGrid,
                    {},
                    {{{"run", "Echo", "dragged", "missing.txt", "one.txt"}, "text [missing.txt]\n", 0}}},
        BridgeCase {"DropOfNoText", kGrid, {}, {{{"run", "Echo", "dragged"}, "text []\n", 0}}},
        BridgeCase {"ClickOnAnActionWithoutClicksIsADrop",
                    kGrid,
                    {},
                    {{{"run", "Files Only", "clicked", "one.txt"}, "files [{files}/one.txt]\n", 0}}},
        BridgeCase {"TextForAFilesAction", kGrid, {}, {{{"run", "Files Only", "clicked"}, kRefusedText, 1}}},
        BridgeCase {"UnknownAction", kGrid, {}, {{{"run", "Nope", "clicked"}, "Error: Action 'Nope' not found\n", 1}}},
        BridgeCase {"ActionNotInstalled",
                    kGrid,
                    {},
                    {{{"run", "Broken Type", "clicked"},
                      "Error: Action 'Broken Type' cannot run: the action 'No Such Action' is not installed\n",
                      1}}},
        BridgeCase {"FailedRun",
                    kGrid,
                    {},
                    {{{"run", "Fail", "clicked"}, "Error: Check Action Console for error output\n", 1}}},
        // Without a place for its description file the run never starts; the tool must not wait for it.
        BridgeCase {
            "RunThatCannotStart",
            kGrid,
            {},
            {{{"run", "Echo", "clicked"}, "Error: Could not write the task description file: Not a directory\n", 1}},
            [](BridgeFixture& fixture) {
                // Puts a regular file where the Tasks folder belongs. Nothing can be created below
                // a file, which gives the "Not a directory" in the expected reply.
                const QString tasks = fixture.home().supportFolder() + "/Tasks";
                // Has to come first, since a folder cannot be opened as a file. Its result needs
                // no check: if the folder were still there, the open below would fail.
                QDir(tasks).removeRecursively();
                QFile blocker(tasks);
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                fixture.allowWarning("Error creating folder at " + tasks);
                fixture.allowWarning("Error writing task description file");
            }},
        // The grid's window commands report the call.
        BridgeCase {"WindowCommands",
                    kGrid,
                    {},
                    {{{"open"}, "Quillbin grid opened\n", 0},
                     {{"close"}, "Quillbin grid closed\n", 0},
                     {{"open-dropbar"}, "Quillbin Drop Bar grid opened\n", 0},
                     {{"close-dropbar"}, "Quillbin Drop Bar grid closed\n", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stack whose first item cannot be resolved. The lists show only "note", yet the stack does not
// count as text only, so renaming it is allowed where the "Notes" stack is refused.
QVariantMap mixedStack()
{
    return {{"title", "Mixed"},
            {"items",
             QVariantList {QVariantMap {{"type", "url"}, {"data", QByteArray("not a bookmark")}},
                           QVariantMap {{"type", "text"}, {"string", "note"}}}}};
}

// The name takes precedence over the title in lists: "Notes" named "Pinned" is shown as "Pinned".
// The parameter is a copy, so the caller's stack keeps its state.
QVariantMap withName(QVariantMap stack, const QString& name)
{
    stack.insert("name", name);
    return stack;
}

QVariantMap locked(QVariantMap stack)
{
    stack.insert("locked", true);
    return stack;
}

// An 80-character text and an 81-character one, each starting with an emoji of two UTF-16 units.
const QString kText80 = kEmoji + QString(79, 'a');
// In UTF-16 units the two texts are 81 and 82 long, so a limit of 80 units would shorten both. The
// expected list shows the first one whole, which pins the limit to 80 characters.
const QString kText81 = kEmoji + QString(80, 'b');

// One stack for each source of a heading: a name over a title, neither of them, and a title alone.
// The second is shown as "Stack 1", after its index.
const QVariantList kListedDropBar {withName(PreparedHome::textStack("Notes", {kText80, kText81}), "Pinned"),
                                   QVariantMap {{"title", ""}, {"items", QVariantList {}}}, mixedStack()};

// The text of 81 characters is cut to the emoji and 76 letters, 77 characters, and "..." brings it
// to 80.
const QString kListedText = "\nCurrent Drop Bar Items:\n"
                            "0: Pinned:\n"
                            "  - Text: \""
    + kText80
    + "\"\n"
      "  - Text: \""
    + kEmoji + QString(76, 'b')
    + "...\"\n"
      "1: Stack 1:\n"
      "  (Empty)\n"
      "2: Mixed:\n"
      "  - Text: \"note\"\n"
      "\n";

// Unlike the plain list, JSON carries the long text uncut. Keys stand in alphabetical order, an
// empty array still takes two lines, and the unresolved item of "Mixed" is left out here too.
const QString kListedJson = "[\n"
                            "    {\n"
                            "        \"items\": [\n"
                            "            {\n"
                            "                \"content\": \""
    + kText80
    + "\",\n"
      "                \"type\": \"text\"\n"
      "            },\n"
      "            {\n"
      "                \"content\": \""
    + kText81
    + "\",\n"
      "                \"type\": \"text\"\n"
      "            }\n"
      "        ],\n"
      "        \"stackName\": \"Pinned\"\n"
      "    },\n"
      "    {\n"
      "        \"items\": [\n"
      "        ],\n"
      "        \"stackName\": \"Stack 1\"\n"
      "    },\n"
      "    {\n"
      "        \"items\": [\n"
      "            {\n"
      "                \"content\": \"note\",\n"
      "                \"type\": \"text\"\n"
      "            }\n"
      "        ],\n"
      "        \"stackName\": \"Mixed\"\n"
      "    }\n"
      "]\n";

// A stack of one file, without a name of its own, is headed by the file's name.
const QString kOneFile = "\nCurrent Drop Bar Items:\n0: one.txt:\n  - File: {files}/one.txt\n\n";

// A missing stack or a missing "locked" key reads as false, because value() returns an invalid
// variant that converts to an empty map or to false.
bool storedLock(const QVariantList& stacks, qsizetype index)
{
    return stacks.value(index).toMap().value("locked").toBool();
}

// Indexes count from the front, where new stacks go: adding one.txt and two.txt lists two.txt at
// 0. In "Rename" the added file therefore moves "Notes" to 1 and "Mixed" to 2, and with three
// stacks both 3 and -1 are out of bounds. An add that finds only some of its files still adds
// those, but exits with 1.
INSTANTIATE_TEST_SUITE_P(
    DropBar,
    ReplyTest,
    testing::Values(
        BridgeCase {"ListEmpty",
                    {},
                    {},
                    {{{"list-items"}, "Drop Bar is empty.\n", 0}, {{"list-items", "--json"}, "[\n]\n", 0}}},
        BridgeCase {"ListStacks",
                    {},
                    kListedDropBar,
                    {{{"list-items"}, kListedText, 0}, {{"list-items", "-j"}, kListedJson, 0}}},
        BridgeCase {
            "AddOneFile",
            {},
            {},
            {{{"add", "one.txt"}, "Successfully added 1 file to Drop Bar\n", 0}, {{"list-items"}, kOneFile, 0}}},
        BridgeCase {"AddAStackPerFile",
                    {},
                    {},
                    {{{"add", "one.txt", "missing.txt", "two.txt"},
                      "Error: The following files do not exist: missing.txt\nSuccessfully added 2 files to Drop Bar\n",
                      1},
                     {{"list-items"},
                      "\nCurrent Drop Bar Items:\n0: two.txt:\n  - File: {files}/two.txt\n"
                      "1: one.txt:\n  - File: {files}/one.txt\n\n",
                      0}}},
        BridgeCase {
            "AddOneStack",
            {},
            {},
            {{{"add", "--stack", "one.txt", "two.txt"}, "Successfully added 2 files to Drop Bar\n", 0},
             {{"list-items"},
              "\nCurrent Drop Bar Items:\n0: one.txt:\n  - File: {files}/one.txt\n  - File: {files}/two.txt\n\n",
              0}}},
        BridgeCase {"AddNoFileThatExists",
                    {},
                    {},
                    {{{"add", "missing.txt", "gone.txt"},
                      "Error: The following files do not exist: missing.txt, gone.txt\n",
                      1},
                     {{"add"}, "Error: No files provided to add\n", 1},
                     {{"list-items"}, "Drop Bar is empty.\n", 0}}},
        BridgeCase {"Rename",
                    {},
                    {PreparedHome::textStack("Notes", {"only text"}), mixedStack()},
                    {{{"add", "one.txt"}, "Successfully added 1 file to Drop Bar\n", 0},
                     {{"rename", "0", "Report"}, "Successfully renamed stack at index 0 to \"Report\".\n", 0},
                     {{"rename", "1", "Words"}, "Error: Cannot rename a stack that contains only text items.\n", 1},
                     {{"rename", "2", "Both"}, "Successfully renamed stack at index 2 to \"Both\".\n", 0},
                     {{"rename", "3", "Past"}, "Error: Index 3 is out of bounds.\n", 1},
                     {{"rename", "-1", "Before"}, "Error: Index -1 is out of bounds.\n", 1},
                     {{"list-items"},
                      "\nCurrent Drop Bar Items:\n0: Report:\n  - File: {files}/one.txt\n"
                      "1: Notes:\n  - Text: \"only text\"\n2: Both:\n  - Text: \"note\"\n\n",
                      0},
                     {{"rename", "0", "--reset"}, "Successfully reset name for stack at index 0.\n", 0},
                     {{"rename", "2", ""}, "Successfully reset name for stack at index 2.\n", 0},
                     {{"list-items"},
                      "\nCurrent Drop Bar Items:\n0: one.txt:\n  - File: {files}/one.txt\n"
                      "1: Notes:\n  - Text: \"only text\"\n2: Mixed:\n  - Text: \"note\"\n\n",
                      0}}},
        BridgeCase {"Remove",
                    {},
                    {PreparedHome::textStack("Notes", {"only text"}), mixedStack()},
                    {{{"remove", "0"}, "Successfully removed stack at index 0.\n", 0},
                     {{"remove", "1"}, "Error: Index 1 is out of bounds.\n", 1},
                     {{"list-items"}, "\nCurrent Drop Bar Items:\n0: Mixed:\n  - Text: \"note\"\n\n", 0}},
                    {},
                    [](BridgeFixture&) {
                        const QVariantList stored = PreparedHome::storedDropBars();
                        // Fatal, because at(0) below must not be reached with an empty list.
                        ASSERT_EQ(stored.size(), 1);
                        EXPECT_EQ(stored.at(0).toMap().value("title").toString(), "Mixed");
                    }},
        BridgeCase {"LockAndUnlock",
                    {},
                    {PreparedHome::textStack("Notes", {"only text"}), locked(mixedStack())},
                    {{{"lock", "0"}, "Successfully locked stack at index 0.\n", 0},
                     {{"unlock", "1"}, "Successfully unlocked stack at index 1.\n", 0},
                     {{"lock", "2"}, "Error: Index 2 is out of bounds.\n", 1},
                     {{"unlock", "-1"}, "Error: Index -1 is out of bounds.\n", 1}},
                    {},
                    [](BridgeFixture&) {
                        // None of this case's replies shows the state of a lock, so it is read
                        // from what the application stored.
                        const QVariantList stored = PreparedHome::storedDropBars();
                        EXPECT_TRUE(storedLock(stored, 0));
                        // This stack started out locked, so false here is the work of "unlock".
                        EXPECT_FALSE(storedLock(stored, 1));
                    }},
        BridgeCase {"Clear",
                    {},
                    {PreparedHome::textStack("Notes", {"only text"}), mixedStack()},
                    {{{"add", "one.txt"}, "Successfully added 1 file to Drop Bar\n", 0},
                     {{"clear"}, "Successfully cleared Drop Bar items\n", 0},
                     {{"list-items"}, "Drop Bar is empty.\n", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two tools wait on two runs that are sure to overlap; each prints its own run's result only and
// ends at its own run's end.
TEST_F(BridgeFixture, ConcurrentRunsAnswerTheirOwnTools)
{
    // "Meet A" and "Meet B" name each other as partner, so the two runs belong together.
    launch(kGrid, {});
    if (HasFatalFailure())
        return;
    // The tools are started directly, since runQb returns a finished result and could not keep two
    // of them waiting at once.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Leads the tools to the application on the test's bus instead of one on the user's own
    // session.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
    QProcess first;
    QProcess second;
    for (QProcess* tool : {&first, &second})
        tool->setProcessEnvironment(environment);
    first.start(QUILLBIN_BIN_DIR "/qb", {"run", "Meet A", "dragged", expand("{files}/meet")});
    second.start(QUILLBIN_BIN_DIR "/qb", {"run", "Meet B", "dragged", expand("{files}/meet")});
    // start() leaves a process in the Starting state, so this does not hold before the tools have
    // run. One that failed to start also counts as not running, and is then caught by its missing
    // output.
    ASSERT_TRUE(waitFor([&] { return first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning; },
                        60000));

    // Compared in full for each tool, so a reply sent to the wrong one, or to both, fails here.
    EXPECT_EQ(first.readAllStandardOutput().toStdString(), "A met B\n");
    EXPECT_EQ(second.readAllStandardOutput().toStdString(), "B met A\n");
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);
}

} // namespace
