/*
 * Runs small shell scripts as tasks and checks what the commands they print bring about: progress
 * rows, clipboard, shared list, alerts, notifications, Drop Bar additions and replies to the tool
 * that started the run. In the table tests the fixture records row signals, starts the script,
 * waits for its end and passes the collected results to the check of the case. Scripts usually
 * print one command and then wait in read for the engine's answer line, which keeps their outputs
 * in separate reads. The remaining tests drive the timing themselves, for cancelling, folder
 * questions, late alerts and connection tests.
 */
#include "engine/database/GridDatabase.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/TaskOutputHandler.h"
#include "engine/task/TaskStatusController.h"
#include "engine/task/TasksController.h"
#include "support/RecordingReplyTarget.h"
#include "support/TaskTestEnvironment.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Put on the clipboard before a run; finding it there afterwards shows that the run delivered no
// result.
const QString kUntouched = "clipboard untouched";

// What the progress rows showed.
struct RowTrace
{
    int created = 0;
    QStringList texts;
    QList<bool> finishes; // faded (true) or gone at once
    QList<bool> indeterminate;
};

// What a check may look at after the run. It holds references to the fixture's objects and the
// test's task, so it must not be kept beyond the call of the check.
struct Outcome
{
    TaskTestEnvironment& env;
    const RowTrace& rows;
    const RecordingReplyTarget& origin;
    const TaskPtr& task;

    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    // Collects every posted exit status in order, 1 for success and 0 for failure. A list rather
    // than the last value lets a check notice a status that was posted twice.
    QList<int> exitStatuses() const
    {
        QList<int> statuses;
        for (const auto& posted : env.notifications.posted()) {
            if (posted.name == "QBTaskShowExitStatus")
                statuses.append(posted.userInfo.value("success").toInt());
        }
        return statuses;
    }
    QVariantList recentlyShared() const { return RecentlySharedController::sharedRecentlySharedController().items(); }
    // Waits for the system notifications the run sent.
    std::vector<FakeNotificationServer::Call> systemNotifications(size_t expected) const
    {
        // The result of the wait is not used: after a timeout the calls seen so far are returned,
        // and the size check of the caller reports the shortage.
        env.runUntil([&] { return env.notificationServer->calls().size() >= expected; }, 10000);
        return env.notificationServer->calls();
    }
    QVariantMap storedOptions() const
    {
        // Asks the database by id instead of reading the object the task holds, since the checks
        // are about what was stored.
        return GridDatabase::sharedGridDatabase().getGridActionWithId(task->gridAction()->aId())->extraVariables();
    }
};

// One script with its surroundings. Items are what is dragged onto the action, and an empty list
// means it is clicked; options are given to the action before the run, while variables go to this
// one run. The check is called once the run has finished.
struct ProtocolCase
{
    const char* name;
    QString script;
    QStringList items;
    QVariantMap variables;
    QVariantMap options;
    std::function<void(const Outcome&)> check;
};

// Without this, GoogleTest would describe a failing case by the raw bytes of the struct.
void PrintTo(const ProtocolCase& c, std::ostream* os)
{
    *os << c.name;
}

class TaskProtocolTest : public ::testing::TestWithParam<ProtocolCase>
{
protected:
    TaskProtocolTest()
    {
        // Connected before any task starts, so that the first row is not missed. The signals of a
        // row are hooked up as soon as it is announced. The controller is shared by all tests, so
        // m_context serves as the context object: its destruction cuts these connections along
        // with the fixture.
        QObject::connect(&TaskStatusController::sharedTaskStatusController(), &TaskStatusController::taskAdded,
                         &m_context, [this](TaskStatus* row) {
                             ++rows.created;
                             QObject::connect(row, &TaskStatus::statusTextChanged, &m_context,
                                              [this](const QString& text) { rows.texts.append(text); });
                             QObject::connect(row, &TaskStatus::finishing, &m_context,
                                              [this](bool fade) { rows.finishes.append(fade); });
                             QObject::connect(row, &TaskStatus::indeterminateChanged, &m_context,
                                              [this](bool value) { rows.indeterminate.append(value); });
                         });
        // The clipboard outlives a single test, so a result left by an earlier one must not pass
        // for the result of this one.
        QGuiApplication::clipboard()->setText(kUntouched);
    }

    // Adds the script as an action called "Proto", which is why that name turns up in the expected
    // titles, and returns the task after its end.
    TaskPtr run(const ProtocolCase& c)
    {
        const GridActionPtr action = env.addScriptAction("Proto", c.script, {}, c.options);
        const TaskPtr task
            = env.startTask(action, c.items.isEmpty() ? "clicked" : "dragged", c.items, c.variables, origin);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(env.runUntilFinished(task));
        return task;
    }

    QObject m_context;
    TaskTestEnvironment env;
    RowTrace rows;
    // Shared with the tasks started for it; the fixture keeps its own share so that the replies
    // can still be read after the run.
    std::shared_ptr<RecordingReplyTarget> origin = std::make_shared<RecordingReplyTarget>();
};

TEST_P(TaskProtocolTest, RunsTheScriptAndActsOnItsCommands)
{
    const ProtocolCase& c = GetParam();
    const TaskPtr task = run(c);
    c.check(Outcome {env, rows, *origin, task});
    // These two hold for every case, failing ones included: the description file is gone after the
    // run, and the end is announced exactly once.
    EXPECT_FALSE(QFileInfo::exists(task->taskDescriptionPath()));
    EXPECT_EQ(env.notifications.count("QBTaskFinished"), 1);
}

// After the name, each case gives the script, the dragged items, the variables, the stored options
// and the check. Where a script follows a command with read, it goes on only when a line arrives
// on its input.
INSTANTIATE_TEST_SUITE_P(
    Commands,
    TaskProtocolTest,
    ::testing::Values(
        ProtocolCase {"begin message keeps further separators",
                      "printf 'Begin_Message: a: b\\n'; read ack; printf 'Text: 0\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          EXPECT_EQ(o.rows.created, 1);
                          // The row starts with a numbered default text, which the message then
                          // replaces. Only the first ": " separates, so "a: b" arrives whole.
                          EXPECT_EQ(o.rows.texts, QStringList({"Task 1", "a: b"}));
                          EXPECT_EQ(o.rows.finishes, QList<bool> {true});
                          EXPECT_EQ(o.exitStatuses(), QList<int> {1});
                      }},
        ProtocolCase {
            "malformed and unknown commands are red text",
            "printf 'Progress:50\\n'; read a; printf 'progress: 5\\n'; read a; printf ': only text\\n'; read a",
            {},
            {},
            {},
            [](const Outcome& o) {
                EXPECT_EQ(o.rows.created, 0);
                // The parser accepts "progress: 5" as a command, but the name is matched by case,
                // so it is shown as text with its line feed restored. ": only text" has lost its
                // separator and gets no line feed.
                EXPECT_EQ(o.env.console.redTexts(), QStringList({"Progress:50\n", "progress: 5\n", "only text"}));
                EXPECT_TRUE(o.exitStatuses().isEmpty());
            }},
        ProtocolCase {"a text result goes to the clipboard, the list and the tool",
                      "printf 'Text: one[;ntwo\\n'",
                      {"/tmp/drop/My Report.pdf"},
                      {{"dragged_type", "files"}},
                      {},
                      [](const Outcome& o) {
                          EXPECT_EQ(o.clipboard(), "one\ntwo");
                          ASSERT_EQ(o.recentlyShared().size(), 1);
                          const QVariantMap entry = o.recentlyShared().first().toMap();
                          EXPECT_EQ(entry.value("item").toString(), "one\ntwo");
                          // The title joins the name of the dragged file and the name of the
                          // action.
                          EXPECT_EQ(entry.value("title").toString(), "My Report.pdf - Proto");
                          // Text results are listed with type 2, URL results with type 1.
                          EXPECT_EQ(entry.value("type").toInt(), 2);
                          EXPECT_EQ(o.origin.responses, QStringList {"one\ntwo"});
                          ASSERT_FALSE(o.origin.finishes.isEmpty());
                          EXPECT_TRUE(o.origin.finishes.first());
                          EXPECT_EQ(o.exitStatuses(), QList<int> {1});
                      }},
        ProtocolCase {"Text 0 ends the run without a result",
                      "printf 'Text: 0\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // The message "0" means that there is no result: the run succeeds, but
                          // nothing is copied, listed or sent to the tool.
                          EXPECT_EQ(o.clipboard(), kUntouched);
                          EXPECT_TRUE(o.recentlyShared().isEmpty());
                          EXPECT_TRUE(o.origin.responses.isEmpty());
                          EXPECT_FALSE(o.origin.finishes.isEmpty());
                          // The tool may hear of the end more than once, so the list must have an
                          // entry and none of them may report a failure.
                          EXPECT_FALSE(o.origin.finishes.contains(false));
                          EXPECT_EQ(o.exitStatuses(), QList<int> {1});
                          const QVariantMap finished = o.env.notifications.last("QBTaskFinished");
                          // The last command is still reported as it was received, although its
                          // "0" was not delivered as a result.
                          EXPECT_EQ(finished.value("lastCommand").toString(), "Text");
                          EXPECT_EQ(finished.value("lastMessage").toString(), "0");
                          EXPECT_EQ(finished.value("task").value<TaskPtr>(), o.task);
                      }},
        ProtocolCase {
            "a URL result with its title and notification",
            "printf 'URL_Title: My Page\\n'; read a; printf 'Finish_Message: URL is now on clipboard\\n'; read a; "
            "printf 'URL: https://e.example/a b\\n'",
            {},
            {},
            {},
            [](const Outcome& o) {
                // The blank in the address is percent-encoded before it reaches the clipboard.
                EXPECT_EQ(o.clipboard(), "https://e.example/a%20b");
                ASSERT_EQ(o.recentlyShared().size(), 1);
                // URL_Title supplies the first part of the title, and the name of the action is
                // added as for a text result. It has to be sent before the URL it belongs to.
                EXPECT_EQ(o.recentlyShared().first().toMap().value("title").toString(), "My Page - Proto");
                EXPECT_EQ(o.recentlyShared().first().toMap().value("type").toInt(), 1);
                const auto calls = o.systemNotifications(1);
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_EQ(calls.front().summary, "Proto Completed");
                EXPECT_EQ(calls.front().body, "URL is now on clipboard");
            }},
        ProtocolCase {"a finish message that says failed makes the run fail",
                      "printf 'Finish_Message: upload failed\\n'; read a; printf 'URL: 0\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // The word "failed" in the message decides here: the script itself ends
                          // normally, yet the notification, the exit status and the tool all
                          // report a failure. "URL: 0" delivers no result, so the clipboard stays
                          // as it was.
                          const auto calls = o.systemNotifications(1);
                          ASSERT_EQ(calls.size(), 1u);
                          EXPECT_EQ(calls.front().summary, "Proto Failed");
                          EXPECT_EQ(calls.front().body, "upload failed");
                          EXPECT_EQ(o.exitStatuses(), QList<int> {0});
                          EXPECT_EQ(o.clipboard(), kUntouched);
                          EXPECT_FALSE(o.origin.finishes.first());
                      }},
        ProtocolCase {"a later finish message clears an error",
                      "printf 'Error_Title: Oops\\n'; read a; printf 'Error: boom\\n'; read a; "
                      "printf 'Finish_Message: all good\\n'; read a; printf 'Text: done\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // The alert takes its title from the Error_Title sent before it and is
                          // shown once. The finish message afterwards takes back only the failure,
                          // so the run ends with status 1.
                          ASSERT_EQ(o.env.alerts.alerts().size(), 1u);
                          EXPECT_EQ(o.env.alerts.alerts().front().style, AlertHelper::Style::Critical);
                          EXPECT_EQ(o.env.alerts.alerts().front().title, "Oops");
                          EXPECT_EQ(o.env.alerts.alerts().front().message, "boom");
                          EXPECT_EQ(o.env.notifications.count("QBTaskShowedAlert"), 1);
                          EXPECT_EQ(o.exitStatuses(), QList<int> {1});
                      }},
        ProtocolCase {"Fail notifies at once and only once",
                      "printf 'Fail: it broke\\n'; read a; printf 'Text: later\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // The failure is posted as a status twice, by the command and again by
                          // the end of the run, but the user gets a single notification. A result
                          // sent later is still delivered, without turning the run into a success.
                          const auto calls = o.systemNotifications(1);
                          ASSERT_EQ(calls.size(), 1u);
                          EXPECT_EQ(calls.front().summary, "Proto Failed");
                          EXPECT_EQ(calls.front().body, "it broke");
                          EXPECT_EQ(o.clipboard(), "later");
                          EXPECT_EQ(o.exitStatuses(), QList<int>({0, 0}));
                      }},
        ProtocolCase {"two files make one Drop Bar stack",
                      "a=$(mktemp -p \"$HOME\"); b=$(mktemp -p \"$HOME\"); printf 'Add_Dropbar: %s\\n' \"$a\"; read x; "
                      "printf 'Add_Dropbar: %s\\n' \"$b\"; read x; printf 'Complete_Add_Dropbar: go\\n'; read x; "
                      "printf 'Text: 0\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // Add_Dropbar only gathers paths; Complete_Add_Dropbar hands them over
                          // together. Two files therefore make one addition with two paths, not
                          // two additions.
                          ASSERT_EQ(o.env.dropbarAdditions.size(), 1);
                          ASSERT_EQ(o.env.dropbarAdditions.first().size(), 2);
                          for (const QString& path : o.env.dropbarAdditions.first())
                              EXPECT_TRUE(path.startsWith(o.env.home.home())) << path.toStdString();
                          EXPECT_EQ(o.exitStatuses(), QList<int> {1});
                      }},
        ProtocolCase {"completing without files adds nothing",
                      "printf 'Complete_Add_Dropbar: go\\n'; read x; printf 'Text: 0\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // With nothing gathered, completing is neither an addition nor an error.
                          EXPECT_TRUE(o.env.dropbarAdditions.isEmpty());
                          EXPECT_EQ(o.exitStatuses(), QList<int> {1});
                      }},
        ProtocolCase {
            "a missing Drop Bar file fails the run",
            "printf 'Add_Dropbar: /nonexistent/file\\n'; read x; printf 'Complete_Add_Dropbar: go\\n'; read x",
            {},
            {},
            {},
            [](const Outcome& o) {
                EXPECT_TRUE(o.env.dropbarAdditions.isEmpty());
                EXPECT_TRUE(
                    o.env.console.redTexts().contains("Add to Drop Bar failed. Path at /nonexistent/file not found\n"));
                // The missing file fails the run, and the command that follows leaves no trace in
                // the console.
                EXPECT_FALSE(o.env.console.text().contains("Complete_Add_Dropbar: go"));
                EXPECT_EQ(o.exitStatuses(), QList<int> {0});
            }},
        ProtocolCase {
            "saved and removed option values",
            "printf 'Save_Value: ignored without a name\\n'; read x; printf 'Save_Value_Name: token_name\\n'; "
            "read x; printf 'Save_Value: abc\\n'; read x; printf 'Remove_Value_Name: stale\\n'; read x; "
            "printf 'Text: 0\\n'",
            {},
            {},
            {{"stale", "1"}, {"kept", "2"}},
            [](const Outcome& o) {
                // A name has to precede the value it belongs to: "abc" is stored under token_name,
                // while the very first value came before any name. "kept" shows that saving one
                // value and removing another leaves the remaining options alone.
                const QVariantMap options = o.storedOptions();
                EXPECT_EQ(options.value("token_name").toString(), "abc");
                EXPECT_FALSE(options.contains("stale"));
                EXPECT_EQ(options.value("kept").toString(), "2");
            }},
        ProtocolCase {"a non-zero exit fails the run",
                      "printf 'Begin_Message: working\\n'; read x; exit 3",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // No result command came, so the exit code settles it: the open row
                          // fades out, the run counts as failed and the console is brought up
                          // once.
                          EXPECT_EQ(o.rows.finishes, QList<bool> {true});
                          EXPECT_EQ(o.exitStatuses(), QList<int> {0});
                          EXPECT_EQ(o.env.console.timesShown(), 1);
                          EXPECT_EQ(o.origin.finishes.last(), false);
                      }},
        ProtocolCase {"every chunk is acknowledged on the script's input",
                      "n=0; for i in 1 2 3; do printf 'Progress: %s\\n' $((i * 30)); read ack && n=$((n + 1)); done; "
                      "printf 'Text: acks=%s\\n' $n",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // The script counts only reads that succeeded, so 3 means that each of
                          // its three progress lines got its own answer.
                          EXPECT_EQ(o.clipboard(), "acks=3");
                          EXPECT_EQ(o.rows.created, 1);
                          // The three updates are 30, 60 and 90. The last one posted is still 90,
                          // so the end of the run adds no update of its own.
                          EXPECT_DOUBLE_EQ(
                              o.env.notifications.last("QBTasksOverallProgressUpdated").value("progress").toDouble(),
                              90.0);
                      }},
        ProtocolCase {"progress reads the number the message starts with, else 0",
                      "for p in '40%' '+12.5' nan inf x; do printf 'Progress: %s\\n' \"$p\"; read ack; done; "
                      "printf 'Text: 0\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          QList<double> progress;
                          for (const auto& posted : o.env.notifications.posted()) {
                              if (posted.name == "QBTasksOverallProgressUpdated")
                                  progress.append(posted.userInfo.value("progress").toDouble());
                          }
                          // One update for each line, repeated zeros included: "40%" gives 40 and
                          // "+12.5" gives 12.5, while "nan", "inf" and "x" count as 0 and cannot
                          // upset the overall figure.
                          EXPECT_EQ(progress, QList<double>({40.0, 12.5, 0.0, 0.0, 0.0}));
                      }},
        ProtocolCase {
            "an alert with its title and a line break",
            "printf 'Alert_Title: Note\\n'; read x; printf 'Alert: hello[;nworld\\n'; read x; printf 'Text: 0\\n'",
            {},
            {},
            {},
            [](const Outcome& o) {
                ASSERT_EQ(o.env.alerts.alerts().size(), 1u);
                EXPECT_EQ(o.env.alerts.alerts().front().style, AlertHelper::Style::Informational);
                EXPECT_EQ(o.env.alerts.alerts().front().title, "Note");
                // "[;n" in the message arrives as a real line break, as it does in text results.
                EXPECT_EQ(o.env.alerts.alerts().front().message, "hello\nworld");
            }},
        ProtocolCase {"determinate switches the bar",
                      "printf 'Determinate: 0\\n'; read x; printf 'Determinate: maybe\\n'; read x; printf 'Text: 0\\n'",
                      {},
                      {},
                      {},
                      [](const Outcome& o) {
                          // Both commands post the notification, but the row signals a change just
                          // once, to indeterminate.
                          EXPECT_EQ(o.env.notifications.count("QBTasksDeterminateUpdated"), 2);
                          EXPECT_EQ(o.rows.indeterminate, QList<bool> {true});
                      }}));

// How reads of the output become lines: each read ends its last line unless its writer is plainly still
// writing it, so a script that prints a partial line and waits is never glued to what it sends next.
INSTANTIATE_TEST_SUITE_P(
    Reads,
    TaskProtocolTest,
    ::testing::Values(ProtocolCase {"unterminated text does not swallow the next command",
                                    "printf 'Working'; read a; printf 'Text: done\\n'",
                                    {},
                                    {},
                                    {},
                                    [](const Outcome& o) {
                                        // Glued together, the two outputs would read "WorkingText:
                                        // done", a command with an unknown name, and no result
                                        // would reach the clipboard.
                                        EXPECT_EQ(o.clipboard(), "done");
                                        EXPECT_EQ(o.origin.responses, QStringList {"done"});
                                        EXPECT_TRUE(o.env.console.redTexts().contains("Working\n"));
                                    }},
                      ProtocolCase {"a character split across two reads arrives whole",
                                    "printf 'Alert_Title: x\\n\\303'; read a; printf '\\274\\nText: ok\\n'",
                                    {},
                                    {},
                                    {},
                                    [](const Outcome& o) {
                                        // The octal escapes are the two bytes of "ü", and the
                                        // script waits between them. The first byte must be held
                                        // although its read is over, while the complete line
                                        // before it is acted on.
                                        EXPECT_TRUE(o.env.console.redTexts().contains("ü\n"));
                                        EXPECT_EQ(o.clipboard(), "ok");
                                    }},
                      ProtocolCase {"a large result written at once arrives whole",
                                    "python3 -c 'import sys; sys.stdout.write(\"Text: \" + \"x\" * 5000000 + \"\\n\")'",
                                    {},
                                    {},
                                    {},
                                    [](const Outcome& o) {
                                        // Five million characters stay below the line limit but
                                        // take many reads to arrive. They must come out as one
                                        // result and one reply, not one for each read.
                                        EXPECT_EQ(o.clipboard(), QString(5000000, 'x'));
                                        ASSERT_EQ(o.origin.responses.size(), 1);
                                        EXPECT_EQ(o.origin.responses.first().size(), 5000000);
                                        EXPECT_EQ(o.exitStatuses(), QList<int> {1});
                                    }},
                      ProtocolCase {
                          "a result over the line limit fails the run instead of arriving cut short",
                          "python3 -c 'import sys; sys.stdout.write(\"Text: \" + \"x\" * (17 << 20) + \"\\n\")'",
                          {},
                          {},
                          {},
                          [](const Outcome& o) {
                              // 17 << 20 is 17,825,792 characters, more than the 16 MB allowed. A
                              // shortened result could be mistaken for the real one, so none is
                              // delivered.
                              EXPECT_EQ(o.clipboard(), kUntouched);
                              // The tool gets the reason with "Error: " in front; the console
                              // shows the same sentence without it.
                              EXPECT_EQ(o.origin.responses,
                                        QStringList {"Error: The action wrote a line longer than 16 MB and was "
                                                     "stopped."});
                              ASSERT_FALSE(o.origin.finishes.isEmpty());
                              EXPECT_FALSE(o.origin.finishes.contains(true));
                              EXPECT_TRUE(o.env.console.redTexts().contains(
                                  "The action wrote a line longer than 16 MB and was stopped.\n"));
                              EXPECT_EQ(o.exitStatuses(), QList<int> {0});
                              const auto calls = o.systemNotifications(1);
                              ASSERT_EQ(calls.size(), 1u);
                              EXPECT_EQ(calls.front().summary, "Proto Failed");
                          }}));

TEST_F(TaskProtocolTest, ACommandWithoutALineFeedIsActedOnBeforeTheScriptEnds)
{
    const TaskPtr task
        = env.startTask(env.addScriptAction("Slow", "printf 'Text: done'; read a; sleep 4"), "clicked", {}, {}, origin);
    // The script sleeps after its output, so the reply has to come from the read alone. That the
    // task is still listed below proves that its end did not trigger it.
    ASSERT_TRUE(env.runUntil([&] { return !origin->responses.isEmpty(); }, 3000));
    EXPECT_EQ(origin->responses, QStringList {"done"});
    EXPECT_TRUE(TasksController::sharedTasksController().tasks().contains(task)) << "the script is still running";
    ASSERT_TRUE(env.runUntilFinished(task));
}

TEST_F(TaskProtocolTest, AFolderQuestionAfterUnterminatedTextIsAnswered)
{
    // Queued before the start, because the question is asked while the run is being waited for.
    env.folderPicker.queueAnswer({"/tmp/chosen"});
    // The first read takes the answer to "Working", the second takes the folder. Were the question
    // glued to the unfinished text, it would not be recognised and the folder would never be asked
    // for.
    const TaskPtr task = env.startTask(env.addScriptAction("AsksLate",
                                                           "printf 'Working'; read a; printf 'Select_Folder: Where "
                                                           "to?\\n'; read answer; printf 'Text: %s\\n' \"$answer\""));
    ASSERT_TRUE(env.runUntilFinished(task));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/tmp/chosen");
    ASSERT_EQ(env.folderPicker.requests().size(), 1u);
    EXPECT_EQ(env.folderPicker.requests().front().prompt, "Where to?");
}

// A terminal user reads why a run failed: the text the application shows goes to the tool, once, before
// the run's end; a successful run's replies are unchanged.
TEST_F(TaskProtocolTest, AFailedRunTellsTheToolWhyOnce)
{
    // Failing cases expect their reason with "Error: " in front, while a result is sent as it is.
    // Where the script gives no reason of its own, as with "exit 3", a general hint takes its
    // place.
    const struct
    {
        const char* name;
        QString script;
        QStringList responses;
        bool success;
    } cases[] = {
        {"an error alert",
         "printf 'Error_Title: Oops\\n'; read a; printf 'Error: no network\\n'; read a; exit 0",
         {"Error: no network"},
         false},
        {"an error alert, then a failing exit", "printf 'Error: boom\\n'; read a; exit 2", {"Error: boom"}, false},
        // The error ends the progress row as its cancel button does, yet the run was not cancelled.
        {"an error alert over a progress row",
         "printf 'Begin_Message: uploading\\n'; read a; printf 'Error: no network\\n'; read a",
         {"Error: no network"},
         false},
        {"a failure notification", "printf 'Fail: it broke\\n'; read a", {"Error: it broke"}, false},
        {"a failing finish message",
         "printf 'Finish_Message: upload failed\\n'; read a; printf 'Text: 0\\n'",
         {"Error: upload failed"},
         false},
        {"a non-zero exit", "exit 3", {"Error: Check Action Console for error output"}, false},
        {"a result", "printf 'Text: done\\n'", {"done"}, true},
    };
    for (const auto& c : cases) {
        // A new target for each case, so that replies and finishes are not added to those of the
        // case before.
        auto replies = std::make_shared<RecordingReplyTarget>();
        const TaskPtr task = env.startTask(env.addScriptAction(c.name, c.script), "clicked", {}, {}, replies);
        ASSERT_TRUE(env.runUntilFinished(task)) << c.name;
        EXPECT_EQ(replies->responses, c.responses) << c.name;
        ASSERT_FALSE(replies->finishes.isEmpty()) << c.name;
        EXPECT_EQ(replies->finishes.first(), c.success) << c.name;
        // Equal counts mean that no reply came after the end was reported, when the tool may have
        // stopped listening.
        EXPECT_EQ(replies->responsesBeforeFinish, c.responses.size()) << c.name;
    }
}

// The runner lets go of a run 0.2 s after its script ends, just when an alert the script asked for at
// the end falls due: the alert is shown whichever goes first.
TEST_F(TaskProtocolTest, AnAlertIsShownAfterItsRunHasGone)
{
    const struct
    {
        const char* titleCommand;
        const char* command;
        AlertHelper::Style style;
    } cases[] = {
        {"Error_Title", "Error", AlertHelper::Style::Critical},
        {"Alert_Title", "Alert", AlertHelper::Style::Informational},
    };
    for (const auto& c : cases) {
        env.alerts.clear();
        // No script runs here: the task is made by hand and the commands go straight to the
        // handler, which puts the release of both under the control of the test.
        TaskPtr task = Task::create();
        task->setGridAction(env.addScriptAction(c.command, ""));
        auto handler = std::make_unique<TaskOutputHandler>(task, nullptr);
        handler->processCommand(c.titleCommand, "Oops");
        handler->processCommand(c.command, "no network");
        // Handler and task are let go before the clock moves, so the waiting alert has to carry
        // its own title, message and style.
        handler.reset();
        task.reset();
        // The alert is due exactly 200 ms after the command: nothing at 199, shown with one more.
        // The clock is advanced by hand, so the limit can be tested to the millisecond.
        env.scheduler.advance(199ms);
        EXPECT_TRUE(env.alerts.alerts().empty()) << c.command;
        env.scheduler.advance(1ms);
        ASSERT_EQ(env.alerts.alerts().size(), 1u) << c.command;
        EXPECT_EQ(env.alerts.alerts().front().style, c.style);
        EXPECT_EQ(env.alerts.alerts().front().title, "Oops");
        EXPECT_EQ(env.alerts.alerts().front().message, "no network");
    }
    // One for each of the two cases; unlike the alerts, the notifications are not cleared between
    // them.
    EXPECT_EQ(env.notifications.count("QBTaskShowedAlert"), 2);
}

TEST_F(TaskProtocolTest, ACancelledRunEndsItsRowAtOnceWithoutFailing)
{
    // The script would go on for 1000 seconds, so its finishing within the wait shows that
    // cancelling stopped it.
    const GridActionPtr action
        = env.addScriptAction("Endless", "printf 'Begin_Message: waiting\\n'; sleep 1000 & wait");
    const TaskPtr task = env.startTask(action, "clicked", {}, {}, origin);
    // Cancelling has to wait for the row, which exists only after the script's first command was
    // read.
    ASSERT_TRUE(env.runUntil([&] { return rows.texts.contains("waiting"); }));
    // Holds a share of the row, so that the second cancel() below still has an object to act on if
    // the controller has dropped it.
    const std::shared_ptr<TaskStatus> row = TaskStatusController::sharedTaskStatusController().getTask(0);
    row->cancel();
    // Checked before events are processed again: cancelling removes the row within the call, at
    // once rather than by fading.
    EXPECT_EQ(rows.finishes, QList<bool> {false});
    row->cancel();
    ASSERT_TRUE(env.runUntilFinished(task));
    // Neither the second cancel() nor the end of the script may finish the row again.
    EXPECT_EQ(rows.finishes, QList<bool> {false});
    // The user cancelled and needs no report, so there is no console and no notification. The tool
    // is still told, with its reason ahead of the end.
    EXPECT_EQ(env.console.timesShown(), 0);
    EXPECT_EQ(env.notificationServer->calls().size(), 0u);
    ASSERT_FALSE(origin->finishes.isEmpty());
    EXPECT_FALSE(origin->finishes.first()) << "the tool hears that the run did not succeed";
    EXPECT_EQ(origin->responses, QStringList {"Error: The run was cancelled."});
    EXPECT_EQ(origin->responsesBeforeFinish, 1);
}

TEST_F(TaskProtocolTest, ARowLeftByAQuietExitFailsWhenCancelled)
{
    // The script opens a row and exits normally without a result, so nothing closes the row.
    TaskPtr task = env.startTask(env.addScriptAction("Forgets", "printf 'Begin_Message: half done\\n'; read x"));
    ASSERT_TRUE(env.runUntilFinished(task));
    // Cleared so that the exit status read at the end can only come from the cancel() below.
    env.notifications.clear();
    task.reset(); // nothing else holds a finished task, so its runner goes with it
    // Objects given to deleteLater() are destroyed only when this event is delivered, so it is
    // sent here by hand. The row must outlive the runner that made it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(TaskStatusController::sharedTaskStatusController().numTasks(), 1);
    EXPECT_TRUE(rows.finishes.isEmpty());
    TaskStatusController::sharedTaskStatusController().getTask(0)->cancel();
    // With no run left to stop, the row fades out and reports a failure, unlike the row of a
    // running script, which goes at once without one.
    EXPECT_EQ(rows.finishes, QList<bool> {true});
    EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success").toInt(), 0);
}

TEST_F(TaskProtocolTest, AFolderQuestionGetsOneAnswerLine)
{
    // The second case picks no folder. The script still needs a line, or it would wait in read and
    // the run would not finish. Its answer is empty, so it prints "Text: " without a message,
    // which is not a command, and the clipboard keeps its old text.
    const struct
    {
        QStringList chosen;
        QString expected;
    } cases[] = {{{"/tmp/chosen folder ✓"}, "/tmp/chosen folder ✓"}, {{}, kUntouched}};
    for (const auto& c : cases) {
        // Set again for each case, or the folder from the first would still be there when the
        // second expects no result.
        QGuiApplication::clipboard()->setText(kUntouched);
        env.folderPicker.queueAnswer(c.chosen);
        const TaskPtr task = env.startTask(env.addScriptAction(
            "Asks", "printf 'Select_Folder: Where to?\\n'; read answer; printf 'Text: %s\\n' \"$answer\""));
        ASSERT_TRUE(env.runUntilFinished(task));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected);
    }
    // One request for each run, counted over both passes.
    ASSERT_EQ(env.folderPicker.requests().size(), 2u);
    EXPECT_EQ(env.folderPicker.requests().front().title, "Choose Folder");
    EXPECT_EQ(env.folderPicker.requests().front().directory, QDir::homePath());
    EXPECT_EQ(env.folderPicker.requests().front().prompt, "Where to?");
}

TEST_F(TaskProtocolTest, AConnectionTestSavesNothing)
{
    const GridActionPtr action = env.addScriptAction(
        "Tests", "printf 'Save_Value_Name: x\\n'; read a; printf 'Save_Value: y\\n'; read a; printf 'Text: 0\\n'");
    // Built by hand from the action's file, because the event has to be "test_connection"; that is
    // what keeps the value from being stored.
    const TaskPtr task = Task::create();
    task->setActionFile(action->actionFile());
    task->setEvent("test_connection");
    TasksController::sharedTasksController().runTask(task);
    ASSERT_TRUE(env.runUntilFinished(task));
    EXPECT_FALSE(GridDatabase::sharedGridDatabase().getGridActionWithId(action->aId())->extraVariables().contains("x"));
    // Shows that the script got past its save commands to the last line, so the missing option is
    // not due to a run that broke off early.
    EXPECT_EQ(env.notifications.last("QBTaskFinished").value("lastCommand").toString(), "Text");
}

} // namespace
