#pragma once

#include "engine/task/CancellableAction.h"
#include "engine/task/TaskOutputDecoder.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <memory>

class ScriptOutputPipe;
class Task;
class TaskOutputHandler;

// Runs one Task as a child process: the interpreter on the runner script with the task description
// file's path, in the internal "lib" folder. Every read of the output goes to the output handler and
// is acknowledged with one line feed on the script's input, written without ever blocking; the end of
// the process reports failure, and 0.2 s later the run ends: "QBTaskFinished", runEnded() (the task
// leaves the running list), the command-line tool is told. The runner script starts a process group
// of its own, so a cancel stops whatever the action started too. Main thread only.
class TaskRunner : public QObject, public CancellableAction
{
    Q_OBJECT
public:
    explicit TaskRunner(std::weak_ptr<Task> task);
    ~TaskRunner() override;

    void run();
    // The interpreter to start.
    QString launchPath() const;
    void cancelTask();
    // The cancel button of the task's progress row: the row ends as cancelled, then the script is stopped.
    void cancel() override;

    // Writes to the script's standard input without waiting; nothing once the process has ended.
    void writeInput(const QByteArray& data);

    bool taskCancelled() const { return m_taskCancelled; }
    std::shared_ptr<Task> task() const { return m_task.lock(); }
    // The "lib" folder of the internal actions folder.
    const QString& libPath() const { return m_libPath; }
    // The process's id while it runs, else 0.
    qint64 processId() const;

    // The answer to one read of output: a line feed, or nothing for a read of fewer than two bytes and
    // for a folder question, which gets the chosen folder instead.
    static QByteArray acknowledgement(const QByteArray& chunk);
    // "LC_ALL" for scripts: "en_US.UTF-8" when the system has that locale, else "C.UTF-8".
    static QString scriptLocale();

signals:
    // The run has ended: the running list lets go of the task.
    void runEnded();

private:
    void taskDataAvailable();
    void handleOutput(const TaskOutputDecoder::Decoded& decoded);
    void stopForOverlongLine();
    void processErrorOccurred(QProcess::ProcessError error);
    void taskCompleted(int exitCode, QProcess::ExitStatus exitStatus);
    void failToStart(const QString& message, const QString& logLine);
    void scheduleCompleteTask();
    void completeTask();

    bool m_taskCancelled = false;
    bool m_completionScheduled = false;
    bool m_completed = false;
    // The output broke the protocol's limits: what follows is read and dropped.
    bool m_outputRefused = false;
    std::weak_ptr<Task> m_task;
    QProcess* m_nsTask = nullptr;
    ScriptOutputPipe* m_output = nullptr;
    QString m_libPath;
    TaskOutputHandler* m_taskOutputHandler = nullptr;
    TaskOutputDecoder m_decoder;
};
