/*
 * Runs small script actions through the test environment and checks how TaskRunner launches them
 * and how a run ends. Where the launch matters, a recording interpreter takes Ruby's place and
 * writes what it was given to a file that Recording parses; QUILLBIN_TEST_RECORD carries the path,
 * so it must be set before a task starts. These tests add an action, start it, wait until the task
 * is unlisted and then read the recorders. The tests of launchPath and acknowledgement call
 * TaskRunner directly and start no process.
 */
#include "engine/task/TaskRunner.h"

#include "engine/task/Task.h"
#include "engine/task/TaskOutputHandler.h"
#include "engine/task/TasksController.h"
#include "platform/os/ProcessInformation.h"
#include "support/RecordingReplyTarget.h"
#include "support/TaskTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the recording interpreter wrote: its arguments, working folder and environment.
struct Recording
{
    explicit Recording(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // Lines with another prefix are skipped. "ENV A=b=c" gives the key "A" and the value
        // "b=c", as the second section runs to the end of the line.
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
            if (line.startsWith("ARG "))
                arguments.append(line.mid(4));
            else if (line.startsWith("PWD "))
                workingFolder = line.mid(4);
            else if (line.startsWith("ENV ") && line.contains('='))
                environment.insert(line.mid(4).section('=', 0, 0), line.mid(4).section('=', 1));
        }
    }

    QStringList arguments;
    QString workingFolder;
    QMap<QString, QString> environment;
};

class TaskRunnerTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so scratch already has its path. The variable is
    // process-wide and reaches the interpreter by inheritance, hence its removal in the
    // destructor.
    TaskRunnerTest() { qputenv("QUILLBIN_TEST_RECORD", QFile::encodeName(recordPath())); }
    ~TaskRunnerTest() override { qunsetenv("QUILLBIN_TEST_RECORD"); }

    QString recordPath() const { return scratch.path() + "/record.txt"; }
    QString architecture(const QString& prefix) const
    {
        return prefix + (ProcessInformation::isArm64(ProcessInformation::machineHardwareName()) ? "_arm64" : "_x86_64");
    }

    // Header lines become comments: {"A: 1", "B: 2"} is written as "# A: 1" and "# B: 2". A failed
    // ASSERT here leaves this helper but not the calling test.
    void writeBundle(const QString& name, const QStringList& headerLines)
    {
        const QString folder = env.home.supportFolder() + "/Actions/" + name + ".qbbundle";
        QDir().mkpath(folder);
        QFile script(folder + "/action.py");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            ("# Quillbin Action Info\n# Name: " + name + "\n# " + headerLines.join("\n# ") + "\n\npass\n").toUtf8());
    }

    // Declared before env and so destroyed after it: the record's folder is still there while env
    // ends leftover tasks.
    QTemporaryDir scratch;
    TaskTestEnvironment env;
};

TEST_F(TaskRunnerTest, StartsTheInterpreterOnTheRunnerInTheLibFolderWithItsEnvironment)
{
    const GridActionPtr action = env.addScriptAction(
        "Recorded", "", {"RubyPath: " + TaskTestEnvironment::fixture("recording-interpreter.sh")});
    const TaskPtr task = env.startTask(action);
    ASSERT_TRUE(env.runUntilFinished(task));

    const Recording recording(recordPath());
    ASSERT_EQ(recording.arguments.size(), 3) << recording.arguments.join(' ').toStdString();
    EXPECT_EQ(recording.arguments.at(0), TaskTestEnvironment::fixture("recording-interpreter.sh"));
    EXPECT_EQ(recording.arguments.at(1), env.libFolder() + "/runner.rb");
    EXPECT_EQ(recording.arguments.at(2), task->taskDescriptionPath());
    // Both sides are made canonical because a temporary folder can be reached through symbolic
    // links.
    EXPECT_EQ(QFileInfo(recording.workingFolder).canonicalFilePath(), QFileInfo(env.libFolder()).canonicalFilePath());
    EXPECT_EQ(recording.environment.value("LC_ALL"), TaskRunner::scriptLocale());
    EXPECT_EQ(recording.environment.value("RUBYOPT"), "-Ku");
    EXPECT_EQ(recording.environment.value("HOME"), env.home.home()) << "the application's own environment is kept";
    EXPECT_FALSE(recording.environment.contains("PYTHON_PATH"));
    EXPECT_FALSE(QFileInfo::exists(task->taskDescriptionPath()));
}

TEST_F(TaskRunnerTest, APythonBundleIsToldWhereItsInterpreterIs)
{
    const QString recorder = "RubyPath: " + TaskTestEnvironment::fixture("recording-interpreter.sh");
    // The first bundle names no PythonPath and expects one inside the lib folder. The environment
    // creates no such file: the value is checked, not the interpreter.
    const struct
    {
        QString name;
        QStringList header;
        QString expectedPythonPath;
    } cases[] = {
        {"Bundled Python", {recorder}, env.libFolder() + "/python/" + architecture("python") + "/bin/python3"},
        {"Own Python", {recorder, "PythonPath: /opt/python/bin/python3"}, "/opt/python/bin/python3"},
    };
    for (const auto& c : cases) {
        writeBundle(c.name, c.header);
        // Otherwise a run that wrote nothing would be judged by the previous case's record.
        QFile::remove(recordPath());
        // Comes after writeBundle because it also drops the parser's action cache, so the new
        // bundle can be found. The grid entry it makes is then retyped to the bundle's name.
        const GridActionPtr action = env.addScriptAction(c.name + " grid", "");
        action->setType(c.name);
        action->update();
        const TaskPtr task = env.startTask(action);
        ASSERT_TRUE(env.runUntilFinished(task)) << c.name.toStdString();
        const Recording recording(recordPath());
        EXPECT_EQ(recording.environment.value("PYTHON_PATH"), c.expectedPythonPath);
        EXPECT_EQ(recording.environment.value("PYTHONDONTWRITEBYTECODE"), "1");
    }
}

TEST_F(TaskRunnerTest, ChoosesTheInterpreter)
{
    const QString bundled = env.libFolder() + "/ruby/" + architecture("ruby") + "/bin/ruby";
    // A RubyPath wins over the nib, as the first row shows. Without one, "AmazonS3Login" selects
    // the system Ruby, while "Login" or no nib leads to the bundled one.
    const struct
    {
        QString rubyPath;
        QString optionsNib;
        QString expected;
    } cases[] = {
        {"/opt/ruby/bin/ruby", "AmazonS3Login", "/opt/ruby/bin/ruby"},
        {"", "AmazonS3Login", "/usr/bin/ruby"},
        {"", "Login", bundled},
        {"", "", bundled},
    };
    for (const auto& c : cases) {
        auto file = std::make_shared<ActionFile>();
        file->setRubyPath(c.rubyPath);
        file->setOptionsNib(c.optionsNib);
        const TaskPtr task = Task::create();
        task->setActionFile(file);
        EXPECT_EQ(TaskRunner(task).launchPath(), c.expected);
    }
}

TEST_F(TaskRunnerTest, AcknowledgesEveryChunkOfTwoBytesOrMoreButAFolderQuestion)
{
    // The answer is per chunk, not per line: the last row has two lines and gets one newline. It
    // also shows that a folder question is acknowledged when another message opens the chunk.
    const struct
    {
        QByteArray chunk;
        QByteArray answer;
    } cases[] = {
        {"x", ""},
        {"\n", ""},
        {"ab", "\n"},
        {"Progress: 5\n", "\n"},
        {"Select_Folder: Where?\n", ""},
        {"Begin_Message: a\nSelect_Folder: Where?\n", "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskRunner::acknowledgement(c.chunk), c.answer) << c.chunk.toStdString();
}

// Where a run cannot even start, it still ends as a failed run instead of staying listed for ever.
TEST_F(TaskRunnerTest, ARunThatCannotStartEndsAsAFailure)
{
    // The second case deletes runner.rb for good, so a case that needs the file has to stand
    // before it. The message is compared as a prefix.
    const struct
    {
        const char* name;
        std::function<void()> breakIt;
        QStringList header;
        QString message;
    } cases[] = {
        {"interpreter missing", [] {}, {"RubyPath: /nonexistent/bin/ruby"}, "Could not start '/nonexistent/bin/ruby'"},
        {"runner missing",
         [this] { QFile::remove(env.libFolder() + "/runner.rb"); },
         {},
         "Could not find runner.rb at '" + env.libFolder() + "/runner.rb'\n\nYou should re-install Quillbin."},
    };
    for (const auto& c : cases) {
        c.breakIt();
        // Alerts are cleared for each case, whereas the notifications pile up over the loop and
        // are compared with finishedBefore.
        env.alerts.clear();
        const GridActionPtr action = env.addScriptAction(QString("Broken %1").arg(c.name), "", c.header);
        auto origin = std::make_shared<RecordingReplyTarget>();
        const int finishedBefore = env.notifications.count("QBTaskFinished");
        const TaskPtr task = env.startTask(action, "clicked", {}, {}, origin);
        ASSERT_TRUE(env.runUntilFinished(task)) << c.name;

        ASSERT_EQ(env.alerts.alerts().size(), 1u) << c.name;
        EXPECT_EQ(env.alerts.alerts().front().title, "Failed to launch task");
        EXPECT_TRUE(env.alerts.alerts().front().message.startsWith(c.message))
            << env.alerts.alerts().front().message.toStdString();
        EXPECT_EQ(env.notifications.count("QBTaskFinished"), finishedBefore + 1);
        EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success").toInt(), 0);
        ASSERT_FALSE(origin->finishes.isEmpty());
        EXPECT_FALSE(origin->finishes.last());
        EXPECT_EQ(origin->responses, QStringList {"Error: " + env.alerts.alerts().front().message}) << c.name;
        // The error has to arrive ahead of the first finish; a reply sent later would leave 0
        // here.
        EXPECT_EQ(origin->responsesBeforeFinish, 1) << c.name;
        EXPECT_FALSE(QFileInfo::exists(task->taskDescriptionPath()));
    }
}

TEST_F(TaskRunnerTest, ANonZeroExitOfAUserScriptShowsTheConsoleAndLooksForAnUpdate)
{
    // The script blocks in read until the runner acknowledges its message, so the message has been
    // received before the exit with 1.
    const GridActionPtr action = env.addScriptAction("Crashes", "printf 'Begin_Message: working\\n'; read ack; exit 1");
    const TaskPtr task = env.startTask(action);
    ASSERT_TRUE(env.runUntilFinished(task));
    EXPECT_EQ(env.console.timesShown(), 1);
    ASSERT_EQ(env.updateChecks.size(), 1);
    EXPECT_EQ(env.updateChecks.first()->actionName(), "Crashes");
    // The call crosses the bus and may reach the fake server after the task has left the list,
    // hence the extra wait.
    ASSERT_TRUE(env.runUntil([&] { return env.notificationServer->calls().size() == 1; }));
    EXPECT_EQ(env.notificationServer->calls().front().summary, "Crashes Failed");
    EXPECT_EQ(env.notificationServer->calls().front().body, "Check Action Console for error output");
    EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success").toInt(), 0);
}

TEST_F(TaskRunnerTest, AnExitWithoutAResultIsNoFailure)
{
    auto origin = std::make_shared<RecordingReplyTarget>();
    // Ends with status 0 and prints nothing: the origin is still told of one successful finish,
    // but no exit status is shown.
    const TaskPtr task = env.startTask(env.addScriptAction("Quiet", "exit 0"), "clicked", {}, {}, origin);
    ASSERT_TRUE(env.runUntilFinished(task));
    EXPECT_EQ(env.console.timesShown(), 0);
    EXPECT_EQ(env.notifications.count("QBTaskShowExitStatus"), 0);
    EXPECT_EQ(env.notifications.count("QBTaskFinished"), 1);
    EXPECT_EQ(env.notifications.count("QBAllTasksCompleted"), 1);
    EXPECT_EQ(origin->finishes, QList<bool> {true});
    EXPECT_TRUE(env.console.text().contains("\n[Task completed]\n"));
}

} // namespace
