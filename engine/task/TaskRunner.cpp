/*
 * Starts a script in a process group of its own and carries its output from one shared pipe
 * through the decoder to the output handler, answering on the script's input. run() wires this up;
 * from then on signals drive it, with taskDataAvailable() taking each read. A normal end, a crash
 * and a failed launch all lead to scheduleCompleteTask() and so to a single completeTask(). The
 * flags for cancelled, refused and completed output decide what is still handled and whether the
 * run counts as a success.
 */
#include "TaskRunner.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/task/CommandLineReplyTarget.h"
#include "engine/task/ScriptOutputPipe.h"
#include "engine/task/Task.h"
#include "engine/task/TaskConsole.h"
#include "engine/task/TaskOutputHandler.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/ProcessInformation.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcessEnvironment>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <locale.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kCompletionDelay = 200ms;
// How long a read that ends inside a line waits to see whether its writer goes on at once. A writer in
// the middle of a large write refills the pipe within microseconds; one that printed a partial line
// and waits for its acknowledgement sends nothing. A read that emptied a full pipe needs no wait: its
// writer was blocked in the middle of a write.
constexpr int kStillWritingWait = 10;
// A script whose output never pauses is read on at most this many times once it has ended.
constexpr int kMaxReadsAfterEnd = 256;
const QByteArray kAcknowledgement("\n");
const QByteArray kSelectFolderPrefix("Select_Folder:");

// The progress row may outlive the runner; once the runner has gone, its cancel button reaches nothing.
class RunnerCancellation : public CancellableAction
{
public:
    explicit RunnerCancellation(TaskRunner* runner)
        : m_runner(runner)
    {
    }

    void cancel() override
    {
        if (m_runner)
            m_runner->cancel();
    }

private:
    // Becomes null by itself when the runner is destroyed, which is what cancel() tests.
    QPointer<TaskRunner> m_runner;
};

QString architectureFolder(const QString& prefix)
{
    return prefix
        + (ProcessInformation::isArm64(ProcessInformation::machineHardwareName()) ? QStringLiteral("_arm64")
                                                                                  : QStringLiteral("_x86_64"));
}

} // namespace

TaskRunner::TaskRunner(std::weak_ptr<Task> task)
    : m_task(std::move(task))
    , m_libPath(DirectoryLocations::internalActionsDirectory() + QStringLiteral("/lib"))
{
}

TaskRunner::~TaskRunner()
{
    // The signals are cut first, because waitForFinished() could otherwise call taskCompleted() on
    // a runner that is being destroyed. The negative id addresses the whole process group; kill()
    // then covers the script itself in case the group does not exist yet. The wait is limited to
    // one second.
    if (m_nsTask && m_nsTask->state() != QProcess::NotRunning) {
        disconnect(m_nsTask, nullptr, this, nullptr);
        ::kill(-pid_t(m_nsTask->processId()), SIGKILL);
        m_nsTask->kill();
        m_nsTask->waitForFinished(1000);
    }
}

void TaskRunner::run()
{
    const std::shared_ptr<Task> task = m_task.lock();
    if (!task)
        return;

    m_nsTask = new QProcess(this);
    // The handler is made before anything can fail, since failToStart() reports through it.
    m_taskOutputHandler = new TaskOutputHandler(m_task, std::make_shared<RunnerCancellation>(this), this);
    connect(m_taskOutputHandler, &TaskOutputHandler::scriptInput, this, &TaskRunner::writeInput);
    m_output = new ScriptOutputPipe(this);
    connect(m_nsTask, &QProcess::finished, this, &TaskRunner::taskCompleted);
    connect(m_nsTask, &QProcess::errorOccurred, this, &TaskRunner::processErrorOccurred);
    const QString launch = launchPath();

    // Both streams share the one output pipe, which the runner reads itself.
    m_nsTask->setStandardOutputFile(QProcess::nullDevice());
    // With the null device as target, QProcess keeps no output buffers of its own. The child
    // replaces both descriptors with the pipe just before the interpreter is loaded.
    m_nsTask->setStandardErrorFile(QProcess::nullDevice());
    connect(m_output, &ScriptOutputPipe::readyRead, this, &TaskRunner::taskDataAvailable);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NSUnbufferedIO"), QStringLiteral("NO"));
    environment.insert(QStringLiteral("LC_ALL"), scriptLocale());
    // Makes Ruby treat source text as UTF-8, the encoding the output must have to be accepted.
    environment.insert(QStringLiteral("RUBYOPT"), QStringLiteral("-Ku"));
    const ActionFilePtr& actionFile = task->actionFile();
    if (actionFile && actionFile->isPythonAction()) {
        const QString pythonPath = !actionFile->pythonPath().isEmpty()
            ? actionFile->pythonPath()
            : QStringLiteral("%1/python/%2/bin/python3").arg(m_libPath, architectureFolder(QStringLiteral("python")));
        // This is not Python's module search variable PYTHONPATH: the value is the path of an
        // interpreter, either the action's own or the one in the "lib" folder.
        environment.insert(QStringLiteral("PYTHON_PATH"), pythonPath);
        environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    }
    m_nsTask->setProcessEnvironment(environment);

    const QString runnerPath = m_libPath + QStringLiteral("/runner.rb");
    // Checked here because the interpreter itself would start without the script and only then
    // fail, with a less helpful message.
    if (!QFileInfo::exists(runnerPath)) {
        failToStart(
            QStringLiteral("Could not find runner.rb at '%1'\n\nYou should re-install Quillbin.").arg(runnerPath),
            QStringLiteral("runner.rb not found at %1").arg(runnerPath));
        return;
    }
    if (!m_output->isValid()) {
        failToStart(QStringLiteral("Could not start '%1'\n\n%2").arg(launch, qt_error_string(errno)),
                    QStringLiteral("Could not make the output pipe for %1").arg(launch));
        return;
    }
    m_nsTask->setWorkingDirectory(m_libPath);
    m_nsTask->setProgram(launch);
    m_nsTask->setArguments({runnerPath, task->taskDescriptionPath()});
    const int outputEnd = m_output->writeEnd();
    // This runs in the child between fork and exec, after QProcess has set up its own
    // redirections, so the pipe wins over the null device. Only async-signal-safe calls are
    // allowed at this point, hence the plain descriptor captured by value. setpgid(0, 0) makes the
    // group's id equal to the process id, which the kill() calls with a negative id rely on.
    m_nsTask->setChildProcessModifier([outputEnd] {
        // A group of its own, so that a cancel reaches every program the action started.
        ::setpgid(0, 0);
        ::dup2(outputEnd, STDOUT_FILENO);
        ::dup2(outputEnd, STDERR_FILENO);
    });
    m_nsTask->start();
    // The child has its copy by now. If this process kept its own write end open, the pipe would
    // never report its end.
    m_output->closeWriteEnd();
}

QString TaskRunner::launchPath() const
{
    const std::shared_ptr<Task> task = m_task.lock();
    const ActionFilePtr actionFile = task ? task->actionFile() : nullptr;
    if (actionFile && !actionFile->rubyPath().isEmpty())
        return actionFile->rubyPath();
    // An interpreter named by the action wins over this case, and this case wins over the bundled
    // one.
    if (actionFile && actionFile->optionsNib() == QLatin1String("AmazonS3Login"))
        return QStringLiteral("/usr/bin/ruby");
    // On an Arm machine this gives "ruby/ruby_arm64/bin/ruby" below the "lib" folder, on others
    // "ruby/ruby_x86_64/bin/ruby".
    return QStringLiteral("%1/ruby/%2/bin/ruby").arg(m_libPath, architectureFolder(QStringLiteral("ruby")));
}

void TaskRunner::cancelTask()
{
    // Set before the state is checked, so that a cancel also counts when no process is running:
    // taskCompleted() then reports no failure and completeTask() no success.
    m_taskCancelled = true;
    if (!m_nsTask || m_nsTask->state() != QProcess::Running)
        return;
    // SIGTERM lets the programs clean up, unlike the SIGKILL of the destructor. If the group
    // cannot be signalled, at least the script itself is asked to end.
    if (::kill(-pid_t(m_nsTask->processId()), SIGTERM) != 0)
        m_nsTask->terminate();
}

// Needs run() to have been called, since that creates the handler. The handler goes first so that
// TaskStatus::cancel(), which may be the caller, finds its row already finishing and does not end
// it a second time.
void TaskRunner::cancel()
{
    m_taskOutputHandler->completeTaskWithCancel(true);
    cancelTask();
}

void TaskRunner::writeInput(const QByteArray& data)
{
    // QProcess queues what the pipe cannot take yet, so a script that never reads cannot stall the
    // application.
    if (m_nsTask && m_nsTask->state() == QProcess::Running)
        m_nsTask->write(data);
}

qint64 TaskRunner::processId() const
{
    return m_nsTask ? m_nsTask->processId() : 0;
}

QString TaskRunner::scriptLocale()
{
    // Looked up once and then kept for the life of the application. newlocale() returns null for a
    // locale that is not installed; the object is freed at once because only its existence
    // matters.
    static const QString locale = [] {
        locale_t found = ::newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t(nullptr));
        if (!found)
            return QStringLiteral("C.UTF-8");
        ::freelocale(found);
        return QStringLiteral("en_US.UTF-8");
    }();
    return locale;
}

void TaskRunner::taskDataAvailable()
{
    // The pipe is read even when the data will be dropped, as a full pipe would block the script
    // in its write.
    const QByteArray data = m_output->read();
    if (data.isEmpty() || m_completed || m_outputRefused)
        return;
    // A read that ends in a line feed is complete. Otherwise one that filled the pipe counts as
    // unfinished without waiting, and a shorter one, such as "Name?", only if more arrives within
    // the wait.
    const bool stillWriting = !data.endsWith('\n')
        && (data.size() >= m_output->capacity() || m_output->moreFollowsWithin(kStillWritingWait));
    handleOutput(m_decoder.decode(data, stillWriting));
    // The answer depends on the raw bytes, not on what the decoder made of them. A read that is
    // not UTF-8 or ends inside a line is therefore acknowledged too, and a script waiting for its
    // answer can go on.
    const QByteArray answer = acknowledgement(data);
    if (!answer.isEmpty())
        writeInput(answer);
}

void TaskRunner::handleOutput(const TaskOutputDecoder::Decoded& decoded)
{
    switch (decoded.status) {
    case TaskOutputDecoder::Status::NotUtf8:
        m_taskOutputHandler->processOutput(std::nullopt);
        break;
    case TaskOutputDecoder::Status::Text:
        m_taskOutputHandler->processOutput(decoded.text);
        break;
    case TaskOutputDecoder::Status::LineTooLong:
        // The text that came with this status is handled before the run is stopped, because later
        // reads are dropped.
        m_taskOutputHandler->processOutput(decoded.text);
        stopForOverlongLine();
        break;
    }
}

void TaskRunner::stopForOverlongLine()
{
    // Set ahead of the cancel check, so a script that was already cancelled has its further output
    // dropped as well, but gets no failure report on top of the cancel.
    m_outputRefused = true;
    if (m_taskCancelled)
        return;
    // Handing on part of the line would report a cut-short result as a success.
    const QString reason = tr("The action wrote a line longer than %1 MB and was stopped.")
                               .arg(TaskOutputDecoder::kMaxLineLength / (1024 * 1024));
    qCWarning(lcEngine).noquote() << reason;
    TaskConsole::shared().appendDebugOutput(reason + QLatin1Char('\n'), TaskConsole::Color::Red);
    m_taskOutputHandler->setTaskFailed(true);
    m_taskOutputHandler->sendFinishNotification(reason);
    m_taskOutputHandler->completeTaskWithCancel(false);
    // Stopped like a cancel, so the end of the process reports the failure no second time.
    cancelTask();
}

QByteArray TaskRunner::acknowledgement(const QByteArray& chunk)
{
    // A line feed sent after a folder question would reach the script as the answer, ahead of the
    // folder that the handler delivers through scriptInput.
    if (chunk.size() < 2 || chunk.startsWith(kSelectFolderPrefix))
        return {};
    return kAcknowledgement;
}

void TaskRunner::processErrorOccurred(QProcess::ProcessError error)
{
    // Write and read errors (a script that closed its input) change nothing; a crash ends in finished().
    if (error != QProcess::FailedToStart)
        return;
    // QProcess emits no finished() for a program that never started, so the run has to be ended
    // from here.
    failToStart(QStringLiteral("Could not start '%1'\n\n%2").arg(m_nsTask->program(), m_nsTask->errorString()),
                QStringLiteral("Error launching task with %1\n%2").arg(m_nsTask->program(), m_nsTask->errorString()));
}

void TaskRunner::failToStart(const QString& message, const QString& logLine)
{
    AlertHelper::showCriticalAlertWithTitle(QStringLiteral("Failed to launch task"), message);
    qCWarning(lcEngine).noquote() << logLine;
    m_taskOutputHandler->setTaskFailed(true);
    // The reason goes out before the run is ended, since the handler passes on no reason once the
    // tool knows that the run is over.
    m_taskOutputHandler->sendCommandLineError(message);
    m_taskOutputHandler->completeTaskWithCancel(false);
    scheduleCompleteTask();
}

void TaskRunner::taskCompleted(int exitCode, QProcess::ExitStatus exitStatus)
{
    // The process can end with output still in the pipe. Each pass takes one read without waiting;
    // the limit matters when a program left behind by the script keeps writing. Acknowledgements
    // are discarded by writeInput(), as the process is no longer running.
    for (int reads = 0; reads < kMaxReadsAfterEnd && m_output->moreFollowsWithin(0); ++reads)
        taskDataAvailable();
    // Fetches what the decoder still holds, such as a last line without a line feed, so it has to
    // follow the reads above.
    const QString rest = m_decoder.finish();
    if (!rest.isEmpty())
        m_taskOutputHandler->processOutput(rest);

    // A script ended by a signal counts as crashed whatever its exit code. A cancel ends it that
    // way too, which is why m_taskCancelled rules out a failure here.
    const bool failed = (exitStatus == QProcess::CrashExit || exitCode != 0) && !m_taskCancelled;
    if (failed) {
        m_taskOutputHandler->setTaskFailed(true);
        // The notification's text is the tool's reason too, so it goes before the run's end.
        m_taskOutputHandler->sendFinishNotification(QStringLiteral("Check Action Console for error output"));
        m_taskOutputHandler->completeTaskWithCancel(false);
        TaskConsole::shared().showDebugConsole();
        const std::shared_ptr<Task> task = m_task.lock();
        if (task && task->actionFile() && task->actionFile()->isUserScript())
            EngineHooks::shared().library.checkForUpdatesToResolveConsoleError(task->actionFile());
    }
    scheduleCompleteTask();
}

void TaskRunner::scheduleCompleteTask()
{
    if (m_completionScheduled)
        return;
    m_completionScheduled = true;
    // Until the delay is over m_completed stays false, so output that arrives in the meantime is
    // still handled.
    DelayScheduler::shared().schedule(kCompletionDelay, this, [this] { completeTask(); });
}

void TaskRunner::completeTask()
{
    if (m_completed)
        return;
    // Set before the notification is posted, so that output or a second call arriving from here on
    // changes nothing.
    m_completed = true;
    const std::shared_ptr<Task> task = m_task.lock();
    const QVariantMap userInfo {
        {QStringLiteral("task"), QVariant::fromValue(task)},
        {QStringLiteral("lastCommand"), m_taskOutputHandler->lastCommand()},
        {QStringLiteral("lastMessage"), m_taskOutputHandler->lastMessage()},
    };
    TaskConsole::shared().appendBoldDebugOutput(QStringLiteral("\n[Task completed]\n"));
    NotificationCenter::defaultCenter().post(NotificationNames::kTaskFinished, userInfo);
    disconnect(m_nsTask, nullptr, this, nullptr);
    disconnect(m_output, nullptr, this, nullptr);
    m_output->stopWatching();

    const bool success = !m_taskOutputHandler->taskFailed() && !m_taskCancelled;
    if (!task)
        return;
    // Taken before runEnded(), on which the running list lets go of the task. After the signal
    // only local variables are used, so nothing depends on the runner's members any more.
    const std::shared_ptr<CommandLineReplyTarget> origin = task->commandLineOrigin();
    emit runEnded();
    if (origin)
        origin->sendFinish(success);
}
