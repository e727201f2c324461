/*
 * Runs scripts that flood, stall, die or ignore the protocol, and checks that the application gets
 * through each of them. Every parameterised case takes the same path: start the script, note its
 * process and file, cancel it if it cannot end alone, wait for the end and look for leftovers,
 * then run the case's own check. The separate cancel test follows a program started by the script,
 * learning its process id from the status text.
 */
#include "engine/task/TaskRunner.h"
#include "engine/task/TaskStatusController.h"
#include "engine/task/TasksController.h"
#include "support/TaskTestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct MisbehavingCase
{
    const char* name;
    QString script;
    bool cancel; // the script never ends by itself: its row's cancel button stops it
    // May be null, for cases where the common checks are enough.
    std::function<void(TaskTestEnvironment&)> check;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failure would show the bytes of the struct instead of the case's name.
void PrintTo(const MisbehavingCase& c, std::ostream* os)
{
    *os << c.name;
}

class TaskMisbehavingScriptsTest : public ::testing::TestWithParam<MisbehavingCase>
{
protected:
    TaskTestEnvironment env;
};

// Whatever a script does, its run ends with the application still in control, its process reaped and
// its description file deleted.
TEST_P(TaskMisbehavingScriptsTest, EndsCleanly)
{
    const MisbehavingCase& c = GetParam();
    const TaskPtr task = env.startTask(env.addScriptAction("Rogue", c.script));
    ASSERT_TRUE(task->taskRunner());
    // Process id and path are noted while the run is going, for the checks after its end.
    const qint64 pid = task->taskRunner()->processId();
    ASSERT_GT(pid, 0);
    const QString descriptionPath = task->taskDescriptionPath();

    if (c.cancel) {
        // The row may not exist yet when the start returns, and getTask(0) needs one.
        ASSERT_TRUE(env.runUntil([] { return TaskStatusController::sharedTaskStatusController().hasTasks(); }));
        TaskStatusController::sharedTaskStatusController().getTask(0)->cancel();
    }
    ASSERT_TRUE(env.runUntilFinished(task));
    // A process that has ended keeps its /proc entry until its parent has waited for it, so a
    // missing entry shows more than that the script has stopped.
    EXPECT_FALSE(QFileInfo::exists(QString("/proc/%1").arg(pid))) << "the runner's process is reaped";
    EXPECT_FALSE(QFileInfo::exists(descriptionPath));
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    if (c.check)
        c.check(env);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts,
    TaskMisbehavingScriptsTest,
    ::testing::Values(
        MisbehavingCase {"binary garbage", "head -c 300000 /dev/urandom", false, nullptr},
        MisbehavingCase {"a 10 MB line without a line feed", "head -c 10000000 /dev/zero | tr '\\0' x", false,
                         [](TaskTestEnvironment& env) {
                             // The line may reach the console in several pieces, so the characters
                             // are added up over all of them.
                             qsizetype echoed = 0;
                             for (const QString& text : env.console.redTexts())
                                 echoed += text.count('x');
                             EXPECT_EQ(echoed, 10000000);
                         }},
        MisbehavingCase {
            "a character split across two writes",
            "printf 'Begin_Message: gr\\303'; read ack; printf '\\274\\303\\237e\\n'; read ack; printf 'Text: 0\\n'",
            false,
            // The script waited for its answer, so the first write ended its line; the character cut at
            // its end arrives whole with the second.
            [](TaskTestEnvironment& env) {
                // The letter ü is the two bytes 303 274 in octal. The first write ends after 303,
                // so only "gr" may appear until the second brings the rest.
                EXPECT_TRUE(env.console.text().contains(QString::fromUtf8("Begin_Message: gr\n")));
                EXPECT_EQ(env.console.redTexts(), QStringList {QString::fromUtf8("üße\n")});
            }},
        MisbehavingCase {"1 MB of commands without reading a single answer",
                         "yes 'Progress: 50' | head -n 80000; printf 'Text: 0\\n'", false,
                         [](TaskTestEnvironment& env) {
                             // Each line has 13 bytes, so 80,000 of them make 1,040,000. Success
                             // shows that the closing command was still handled although the
                             // script read none of the answers.
                             EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success").toInt(), 1);
                         }},
        MisbehavingCase {"killed by a signal", "printf 'Begin_Message: going\\n'; read x; kill -KILL $$", false,
                         [](TaskTestEnvironment& env) {
                             EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success").toInt(), 0);
                             // A script that dies brings up the console once; the cancelled one
                             // below must not bring it up at all.
                             EXPECT_EQ(env.console.timesShown(), 1);
                         }},
        MisbehavingCase {"closes its output early",
                         "exec 1>&- 2>&-; i=0; while [ $i -lt 20000 ]; do i=$((i + 1)); done", false, nullptr},
        MisbehavingCase {"never ends until cancelled", "printf 'Begin_Message: waiting\\n'; while :; do read x; done",
                         true, [](TaskTestEnvironment& env) {
                             EXPECT_EQ(env.console.timesShown(), 0);
                         }}));

// A cancel reaches the programs an action started too, not only the script itself.
TEST(TaskCancel, StopsEverythingTheActionStarted)
{
    TaskTestEnvironment env;
    qint64 child = 0;
    // Declared after the environment and the id, so it is destroyed before them and takes along
    // the connections whose functions refer to the id.
    QObject context;
    // Connected before the start, so that neither the new row nor its first message is missed.
    QObject::connect(&TaskStatusController::sharedTaskStatusController(), &TaskStatusController::taskAdded, &context,
                     [&](TaskStatus* row) {
                         // The script prints the id of its background sleep, so a text such as
                         // "child 4321" gives 4321 after the six characters of "child ".
                         QObject::connect(row, &TaskStatus::statusTextChanged, &context, [&](const QString& text) {
                             if (text.startsWith("child "))
                                 child = text.mid(6).toLongLong();
                         });
                     });
    const TaskPtr task
        = env.startTask(env.addScriptAction("Parent", "sleep 1000 & printf 'Begin_Message: child %s\\n' $!; wait"));
    ASSERT_TRUE(env.runUntil([&] { return child > 0; }));
    // Without this check the test would also pass if the program had ended before the cancel.
    ASSERT_TRUE(TaskTestEnvironment::isRunning(child));
    TaskStatusController::sharedTaskStatusController().getTask(0)->cancel();
    ASSERT_TRUE(env.runUntilFinished(task));
    // The end of the run covers the script itself; the program it started gets a wait of its own.
    EXPECT_TRUE(env.runUntil([&] { return !TaskTestEnvironment::isRunning(child); }, 10000));
}

} // namespace
