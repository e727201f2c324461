#include "TaskOutputHandler.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/LocalizedActionNames.h"
#include "engine/notifications/NotificationController.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/CommandLineReplyTarget.h"
#include "engine/task/Task.h"
#include "engine/task/TaskConsole.h"
#include "engine/task/TaskOutputParser.h"
#include "engine/task/TaskStatus.h"
#include "engine/task/TaskStatusController.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"
#include "platform/gui/FilePicker.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/Sounds.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <charconv>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

enum class Command {
    Determinate,
    BeginMessage,
    Progress,
    FinishMessage,
    Fail,
    URLTitle,
    URL,
    Text,
    ErrorTitle,
    Error,
    AlertTitle,
    Alert,
    SaveValueName,
    SaveValue,
    RemoveValueName,
    AddDropbar,
    CompleteAddDropbar,
    SelectFolder,
    NotificationAppleScript,
};

const QHash<QString, Command>& commandNames()
{
    static const QHash<QString, Command> names {
        {QStringLiteral("Determinate"), Command::Determinate},
        {QStringLiteral("Begin_Message"), Command::BeginMessage},
        {QStringLiteral("Progress"), Command::Progress},
        {QStringLiteral("Finish_Message"), Command::FinishMessage},
        {QStringLiteral("Fail"), Command::Fail},
        {QStringLiteral("URL_Title"), Command::URLTitle},
        {QStringLiteral("URL"), Command::URL},
        {QStringLiteral("Text"), Command::Text},
        {QStringLiteral("Error_Title"), Command::ErrorTitle},
        {QStringLiteral("Error"), Command::Error},
        {QStringLiteral("Alert_Title"), Command::AlertTitle},
        {QStringLiteral("Alert"), Command::Alert},
        {QStringLiteral("Save_Value_Name"), Command::SaveValueName},
        {QStringLiteral("Save_Value"), Command::SaveValue},
        {QStringLiteral("Remove_Value_Name"), Command::RemoveValueName},
        {QStringLiteral("Add_Dropbar"), Command::AddDropbar},
        {QStringLiteral("Complete_Add_Dropbar"), Command::CompleteAddDropbar},
        {QStringLiteral("Select_Folder"), Command::SelectFolder},
        {QStringLiteral("Notification_AppleScript"), Command::NotificationAppleScript},
    };
    return names;
}

constexpr auto kAlertDelay = 200ms;
constexpr auto kSoundDelay = 100ms;

// The number the text starts with (after blanks), 0 when it starts with none; independent of the
// user's locale, so "12.5" is always twelve and a half.
double leadingNumber(const QString& text)
{
    char buffer[64];
    qsizetype length = 0;
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    for (; i < text.size() && length < qsizetype(sizeof buffer); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 0x7f)
            break;
        buffer[length++] = char(c);
    }
    // A leading plus sign counts as a number's; "nan" and "inf" do not, a progress bar cannot show them.
    const char* begin = buffer;
    if (length > 1 && buffer[0] == '+' && buffer[1] != '-' && buffer[1] != '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, buffer + length, value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0;
}

} // namespace

TaskOutputHandler::TaskOutputHandler(std::weak_ptr<Task> task,
                                     std::shared_ptr<CancellableAction> cancellation,
                                     QObject* parent)
    : QObject(parent)
    , m_task(std::move(task))
    , m_cancellation(std::move(cancellation))
{
}

TaskOutputHandler::~TaskOutputHandler() = default;

void TaskOutputHandler::processOutput(const std::optional<QString>& text)
{
    TaskConsole& console = TaskConsole::shared();
    if (!m_hasReceivedOutput) {
        m_hasReceivedOutput = true;
        console.appendDebugOutput(QStringLiteral("\n"), TaskConsole::Color::Text);
    }
    if (!text || text->isEmpty())
        return;
    const QList<TaskOutputElement> elements = extractCommands(*text);
    for (const TaskOutputElement& element : elements) {
        if (element.isCommand)
            processCommand(element.command, element.message);
        else
            console.appendDebugOutput(element.text, TaskConsole::Color::Red);
    }
}

QList<TaskOutputElement> TaskOutputHandler::extractCommands(QStringView text)
{
    return TaskOutputParser::extractCommands(text);
}

void TaskOutputHandler::processCommand(const QString& command, const QString& message)
{
    bool recognised = false;
    if (!applyCommand(command, message, &recognised))
        return;
    QString line;
    line.reserve(command.size() + message.size() + 3);
    line += command;
    line += QLatin1String(": ");
    line += message;
    line += QLatin1Char('\n');
    TaskConsole::shared().appendDebugOutput(line, recognised ? TaskConsole::Color::Text : TaskConsole::Color::Red);
    m_lastCommand = command;
    m_lastMessage = message;
}

bool TaskOutputHandler::applyCommand(const QString& command, const QString& message, bool* recognised)
{
    const auto found = commandNames().constFind(command);
    *recognised = found != commandNames().cend();
    if (!*recognised)
        return true;

    switch (found.value()) {
    case Command::Determinate:
        createTaskStatus();
        if (message == QLatin1String("1"))
            m_taskStatus->setIndeterminate(false);
        else if (message == QLatin1String("0"))
            m_taskStatus->setIndeterminate(true);
        else
            qCWarning(lcEngine).noquote()
                << QStringLiteral("Invalid value for Determinate: - expecting '1' or '0', but got '%1'").arg(message);
        NotificationCenter::defaultCenter().post(NotificationNames::kTasksDeterminateUpdated);
        break;
    case Command::BeginMessage:
        createTaskStatus();
        m_taskStatus->setStatusText(message);
        break;
    case Command::Progress:
        createTaskStatus();
        m_taskStatus->setProgress(leadingNumber(message));
        break;
    case Command::FinishMessage:
        m_finishMessage = message;
        m_taskFailed = message.contains(QLatin1String("error")) || message.contains(QLatin1String("fail"));
        break;
    case Command::Fail:
        m_taskFailed = true;
        sendFinishNotification(message);
        completeTaskWithCancel(false);
        break;
    case Command::URLTitle:
        m_urlTitle = message;
        break;
    case Command::URL:
        completeTaskWithOutputType(URLOutput, message);
        break;
    case Command::Text:
        completeTaskWithOutputType(TextOutput, message);
        break;
    case Command::ErrorTitle:
        m_errorTitle = message;
        break;
    case Command::Error:
        m_taskFailed = true;
        // Before the row's cancel ends the run, so that the tool hears this reason, not a cancel.
        sendCommandLineError(message);
        if (const std::shared_ptr<TaskStatus> row = m_taskStatus)
            row->cancel();
        scheduleAlert(AlertHelper::Style::Critical, m_errorTitle, message);
        break;
    case Command::AlertTitle:
        m_alertTitle = message;
        break;
    case Command::Alert:
        scheduleAlert(AlertHelper::Style::Informational, m_alertTitle, message);
        break;
    case Command::SaveValueName:
        m_saveValueName = message;
        break;
    case Command::SaveValue:
        saveValue(message);
        break;
    case Command::RemoveValueName:
        removeValueName(message);
        break;
    case Command::AddDropbar:
        m_dropbarAddPaths.append(message);
        break;
    case Command::CompleteAddDropbar:
        for (const QString& path : std::as_const(m_dropbarAddPaths)) {
            if (!QFileInfo::exists(path)) {
                m_taskFailed = true;
                TaskConsole::shared().appendDebugOutput(
                    QStringLiteral("Add to Drop Bar failed. Path at %1 not found\n").arg(path),
                    TaskConsole::Color::Red);
                completeTaskWithCancel(false);
                return false;
            }
        }
        if (!m_dropbarAddPaths.isEmpty())
            EngineHooks::shared().dropbar.addDropbarFilePaths(m_dropbarAddPaths);
        m_dropbarAddPaths.clear();
        break;
    case Command::SelectFolder:
        selectFolder(message);
        break;
    case Command::NotificationAppleScript:
        m_notificationAppleScript = message;
        break;
    }
    return true;
}

void TaskOutputHandler::createTaskStatus()
{
    if (m_taskStatus)
        return;
    QImage icon;
    if (const std::shared_ptr<Task> task = m_task.lock()) {
        if (task->gridAction())
            icon = task->gridAction()->icon();
        else if (task->actionFile())
            icon = task->actionFile()->icon();
    }
    m_taskStatus = TaskStatusController::sharedTaskStatusController().newTaskWithIcon(icon);
    m_taskStatus->setCancellableAction(m_cancellation);
}

void TaskOutputHandler::completeTaskWithOutputType(int type, const QString& output)
{
    const std::shared_ptr<Task> task = m_task.lock();
    if (!output.isEmpty() && output != QLatin1String("0")) {
        if (type == URLOutput) {
            m_url = output;
            Pasteboard::pasteURL(output);
        } else {
            Pasteboard::pasteString(output);
        }
        if (task && task->commandLineOrigin())
            task->commandLineOrigin()->sendResponse(output);
        if (task) {
            const QString actionType = task->gridAction()
                ? task->gridAction()->type()
                : (task->actionFile() ? task->actionFile()->actionName() : QString());
            const QImage icon = task->gridAction() ? task->gridAction()->icon() : QImage();
            RecentlySharedController::sharedRecentlySharedController().addItem(
                RecentlySharedController::entryWithItem(output, recentlySharedSubject(output), actionType, type, icon));
        }
    }
    if (!m_finishMessage.isEmpty())
        sendFinishNotification(m_finishMessage);
    if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PlaySounds")))
        DelayScheduler::shared().schedule(kSoundDelay, this, [this] { playTaskCompletionSound(); });
    sendCommandLineFinish(!m_taskFailed);
    completeTaskWithCancel(false);
}

void TaskOutputHandler::completeTaskWithCancel(bool cancelled)
{
    if (m_taskStatus)
        std::exchange(m_taskStatus, nullptr)->finishWithFade(!cancelled);
    if (cancelled)
        sendCommandLineError(CommandLineReplyTarget::kCancelledReason);
    sendCommandLineFinish(!m_taskFailed && !cancelled);
    NotificationCenter::defaultCenter().post(NotificationNames::kTaskShowExitStatus,
                                             {{QStringLiteral("success"), m_taskFailed ? 0 : 1}});
}

void TaskOutputHandler::sendFinishNotification(const QString& text)
{
    if (m_hasSentFinishNotification)
        return;
    const std::shared_ptr<Task> task = m_task.lock();
    const QString status = m_taskFailed ? tr("Failed") : tr("Completed");

    QString clickTarget = m_url;
    QString actionType;
    QImage icon;
    if (task && task->gridAction()) {
        if (clickTarget.isEmpty())
            clickTarget = task->gridAction()->referencedPath();
        actionType = task->gridAction()->type();
        icon = task->gridAction()->icon();
    } else if (task && task->actionFile()) {
        actionType = task->actionFile()->actionName();
    }
    const QString description = text == QLatin1String("URL is now on clipboard") ? tr("URL is now on clipboard") : text;
    const QString title = QStringLiteral("%1 %2").arg(LocalizedActionNames::localizedStringForKey(actionType), status);
    if (m_taskFailed)
        sendCommandLineError(description);
    if (m_taskFailed)
        NotificationController::shared().sendFailureNotificationWithTitle(title, description, icon, clickTarget,
                                                                          m_notificationAppleScript);
    else
        NotificationController::shared().sendNotificationWithTitle(title, description, icon, clickTarget,
                                                                   m_notificationAppleScript);
    m_hasSentFinishNotification = true;
}

void TaskOutputHandler::scheduleAlert(AlertHelper::Style style, const QString& title, const QString& message)
{
    // The runner lets go of the task and this handler 0.2 s after the script ends, as late as the alert
    // falls due for a script that ends at once: the alert holds the task itself, so neither goes first.
    DelayScheduler::shared().schedule(
        kAlertDelay, QCoreApplication::instance(), [task = m_task.lock(), style, title, message] {
            if (task)
                NotificationCenter::defaultCenter().post(NotificationNames::kTaskShowedAlert,
                                                         {{QStringLiteral("task"), QVariant::fromValue(task)}});
            if (style == AlertHelper::Style::Critical)
                AlertHelper::showCriticalAlertWithTitle(title, message);
            else
                AlertHelper::showAlertWithTitle(title, message);
        });
}

void TaskOutputHandler::sendCommandLineError(const QString& reason)
{
    if (m_hasSentCommandLineError || m_hasSentCommandLineFinish)
        return;
    m_hasSentCommandLineError = true;
    const std::shared_ptr<Task> task = m_task.lock();
    if (task && task->commandLineOrigin())
        task->commandLineOrigin()->sendResponse(QStringLiteral("Error: ") + reason);
}

void TaskOutputHandler::playTaskCompletionSound()
{
    Sounds::shared().playSound(QStringLiteral("TaskFinished"));
}

void TaskOutputHandler::selectFolder(const QString& prompt)
{
    QPointer<TaskOutputHandler> self = this;
    FilePicker::Request request;
    request.kind = FilePicker::Kind::Folder;
    request.title = QStringLiteral("Choose Folder");
    request.directory = QDir::homePath();
    request.prompt = prompt;
    FilePicker::choose(request, [self](const QStringList& paths) {
        if (!self)
            return;
        QByteArray answer("0");
        // One line answers the question, so a path that holds a line break cannot be given.
        if (!paths.isEmpty() && !paths.first().isEmpty()) {
            if (paths.first().contains(QLatin1Char('\n')))
                qCWarning(lcEngine).noquote()
                    << QStringLiteral(
                           "The chosen folder's path holds a line break and cannot be given to the action:\n%1")
                           .arg(paths.first());
            else
                answer = QFile::encodeName(paths.first());
        }
        emit self->scriptInput(answer + '\n');
    });
}

void TaskOutputHandler::saveValue(const QString& message)
{
    const std::shared_ptr<Task> task = m_task.lock();
    if (!task || !task->gridAction() || m_saveValueName.isEmpty())
        return;
    task->gridAction()->extraVariables().insert(m_saveValueName, message);
    task->gridAction()->update();
}

void TaskOutputHandler::removeValueName(const QString& name)
{
    const std::shared_ptr<Task> task = m_task.lock();
    if (!task || !task->gridAction() || !task->gridAction()->extraVariables().contains(name))
        return;
    task->gridAction()->extraVariables().remove(name);
    task->gridAction()->update();
}

QString TaskOutputHandler::recentlySharedSubject(const QString& output) const
{
    if (!m_urlTitle.isEmpty())
        return m_urlTitle;
    const std::shared_ptr<Task> task = m_task.lock();
    if (!task || task->items().isEmpty())
        return output;
    if (task->variables().value(QStringLiteral("dragged_type")).toString() == QLatin1String("files"))
        return QFileInfo(task->items().first()).fileName();
    if (!task->items().first().isEmpty())
        return task->items().first();
    return output;
}

void TaskOutputHandler::sendCommandLineFinish(bool success)
{
    m_hasSentCommandLineFinish = true;
    const std::shared_ptr<Task> task = m_task.lock();
    if (task && task->commandLineOrigin())
        task->commandLineOrigin()->sendFinish(success);
}
