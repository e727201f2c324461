#pragma once

#include "engine/task/TaskOutputElement.h"
#include "platform/gui/AlertHelper.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

class CancellableAction;
class Task;
class TaskStatus;

// Turns a running script's output into commands and plain text. Commands drive the task's progress
// row, alerts, stored option values, Drop Bar additions, a folder chooser, the result (clipboard,
// "Recently Shared", the command-line tool) and the end of the task; every line is echoed into the
// console. One handler belongs to one run, whose runner hands it the output and writes its answers
// to the script. Main thread only.
class TaskOutputHandler : public QObject
{
    Q_OBJECT
public:
    enum OutputType { URLOutput = 1, TextOutput = 2 };

    // The cancellation is what the task's progress row stops when its cancel button is pressed.
    TaskOutputHandler(std::weak_ptr<Task> task,
                      std::shared_ptr<CancellableAction> cancellation,
                      QObject* parent = nullptr);
    ~TaskOutputHandler() override;

    // Whole lines of output, an empty text while a line is still incomplete, or nothing for output
    // that is not UTF-8.
    void processOutput(const std::optional<QString>& text);
    static QList<TaskOutputElement> extractCommands(QStringView text);
    void processCommand(const QString& command, const QString& message);
    void createTaskStatus();
    void completeTaskWithOutputType(int type, const QString& output);
    void completeTaskWithCancel(bool cancelled);
    void sendFinishNotification(const QString& text);
    // Tells the command-line tool that started the run why it failed; only the first reason goes out,
    // and nothing once the tool has been told the run is over.
    void sendCommandLineError(const QString& reason);
    void playTaskCompletionSound();

    bool taskFailed() const { return m_taskFailed; }
    void setTaskFailed(bool failed) { m_taskFailed = failed; }
    bool hasReceivedOutput() const { return m_hasReceivedOutput; }
    bool hasSentFinishNotification() const { return m_hasSentFinishNotification; }
    const std::shared_ptr<TaskStatus>& taskStatus() const { return m_taskStatus; }
    const QString& urlTitle() const { return m_urlTitle; }
    const QString& errorTitle() const { return m_errorTitle; }
    const QString& alertTitle() const { return m_alertTitle; }
    const QString& saveValueName() const { return m_saveValueName; }
    const QString& lastCommand() const { return m_lastCommand; }
    const QString& lastMessage() const { return m_lastMessage; }
    const QString& finishMessage() const { return m_finishMessage; }
    const QString& url() const { return m_url; }
    const QString& notificationAppleScript() const { return m_notificationAppleScript; }
    const QStringList& dropbarAddPaths() const { return m_dropbarAddPaths; }

signals:
    // An answer for the script's standard input: the folder chosen for its question.
    void scriptInput(const QByteArray& data);

private:
    // Returns false when the command's line must not be echoed (a failed Drop Bar addition).
    bool applyCommand(const QString& command, const QString& message, bool* recognised);
    void completeAddDropbar();
    void selectFolder(const QString& prompt);
    void saveValue(const QString& message);
    void removeValueName(const QString& name);
    QString recentlySharedSubject(const QString& output) const;
    // A cancelled run counts as unsuccessful for the tool, though the menu-bar item shows no failure.
    void sendCommandLineFinish(bool success);
    // The alert is shown 0.2 s later, also when the run has ended and its task and handler are gone by then.
    void scheduleAlert(AlertHelper::Style style, const QString& title, const QString& message);

    bool m_taskFailed = false;
    bool m_hasReceivedOutput = false;
    bool m_hasSentFinishNotification = false;
    bool m_hasSentCommandLineError = false;
    bool m_hasSentCommandLineFinish = false;
    std::weak_ptr<Task> m_task;
    std::shared_ptr<CancellableAction> m_cancellation;
    std::shared_ptr<TaskStatus> m_taskStatus;
    QString m_urlTitle;
    QString m_errorTitle;
    QString m_alertTitle;
    QString m_saveValueName;
    QString m_lastCommand;
    QString m_lastMessage;
    QString m_finishMessage;
    QString m_url;
    QString m_notificationAppleScript;
    QStringList m_dropbarAddPaths;
};
