/*
 * Builds a throwaway installation for one test and runs tasks in it. The constructor points
 * QUILLBIN_SHARE_DIR at a folder with a stub runner and interpreters, reloads the shared database,
 * resets the parser, and routes desktop notifications and engine hooks to recorders.
 * addScriptAction then writes an action and its grid entry, startTask runs it, and runUntil moves
 * it along by firing the scheduler while it waits. The destructor ends what is still listed before
 * it takes these pieces down.
 */
#include "TaskTestEnvironment.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/notifications/NotificationController.h"
#include "engine/task/TaskRunner.h"
#include "engine/task/TaskStatusController.h"
#include "engine/task/TasksController.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace

// The old share folder is saved in the initialiser list, before the body overwrites the variable;
// a null value records that it was unset.
TaskTestEnvironment::TaskTestEnvironment()
    : notifications({"QBTaskFinished", "QBTaskShowedAlert", "QBAllTasksCompleted", "QBTaskShowExitStatus",
                     "QBTasksOverallProgressUpdated", "QBTasksDeterminateUpdated"})
    , m_savedShareDir(qgetenv("QUILLBIN_SHARE_DIR"))
{
    // An installation whose resources are the real ones and whose runner and interpreters are stubs.
    const QString realShare = ResourceLocations::shareDirectory();
    // realShare was read before the variable changes below, so the link leads to the resources in
    // use until now.
    QFile::link(realShare + "/Resources", m_share.path() + "/Resources");
    writeFile(m_share.path() + "/Actions/lib/runner.rb", "# stub\n");
    // Both names get a stub, so the bundled interpreter is found on either architecture.
    for (const char* architecture : {"ruby_x86_64", "ruby_arm64"}) {
        const QString interpreter = m_share.path() + "/Actions/lib/ruby/" + architecture + "/bin/ruby";
        QDir().mkpath(QFileInfo(interpreter).path());
        QFile::link(fixture("stub-interpreter.sh"), interpreter);
    }
    qputenv("QUILLBIN_SHARE_DIR", QFile::encodeName(m_share.path()));

    UserDefaults::standardUserDefaults().registerDefaults({
        {"PlaySounds", false},
        {"NotificationsEnabled", true},
        {"KeepTaskDescriptionFiles", false},
        {"DisableSSLVerify", false},
    });
    // Shared objects outlive a test, so they are reset here, after the new share folder is in
    // place.
    GridDatabase::resetShared();
    GridDatabase::sharedGridDatabase().loadDatabase();
    ActionFileParser::resetShared();

    // The fake server is on the bus before the controller that sends to it; the destructor
    // releases them in the reverse order.
    notificationServer = std::make_unique<FakeNotificationServer>(bus.connect("notification-server"));
    m_notificationController.emplace(
        NotificationController::replaceShared(std::make_unique<NotificationController>(bus.connect("application"))));

    EngineHooks& hooks = EngineHooks::shared();
    hooks.dropbar.addDropbarFilePaths.set([this](const QStringList& paths) { dropbarAdditions.append(paths); });
    hooks.editing.showEditWindowForAction.set([this](const GridActionPtr& action) { editWindowsShown.append(action); });
    hooks.library.checkForUpdatesToResolveConsoleError.set(
        [this](const ActionFilePtr& file) { updateChecks.append(file); });
}

TaskTestEnvironment::~TaskTestEnvironment()
{
    // Nothing of one test may reach the next: rows and tasks still listed end here.
    for (const TaskPtr& task : TasksController::sharedTasksController().tasks()) {
        if (task->taskRunner())
            task->taskRunner()->cancelTask();
    }
    // Cancelling may not end a task at once, so the scheduler is driven until the list is empty or
    // ten seconds have passed; teardown goes on either way.
    runUntil([] { return !TasksController::sharedTasksController().hasTasks(); }, 10000);
    for (const auto& row : TaskStatusController::sharedTaskStatusController().taskStatuses())
        row->finishWithFade(false);
    while (scheduler.fireNext()) { }
    // Objects waiting in deleteLater are deleted now, while the server and the controller still
    // exist, instead of at some later turn of an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    m_notificationController.reset();
    notificationServer.reset();
    GridDatabase::resetShared();
    ActionFileParser::resetShared();
    if (m_savedShareDir.isNull())
        qunsetenv("QUILLBIN_SHARE_DIR");
    else
        qputenv("QUILLBIN_SHARE_DIR", m_savedShareDir);
}

GridActionPtr TaskTestEnvironment::addScriptAction(const QString& name,
                                                   const QString& body,
                                                   const QStringList& headerLines,
                                                   const QVariantMap& extraVariables)
{
    QStringList header {"#!/bin/sh",
                        "# Quillbin Action Info",
                        "# Name: " + name,
                        "# Description: A test action.",
                        "# Handles: Files, Text",
                        "# Events: Clicked, Dragged",
                        "# Creator: Tests",
                        "# URL: https://example.com"};
    for (const QString& line : headerLines)
        header.append("# " + line);
    writeFile(DirectoryLocations::userActionsDirectory() + "/" + name + ".quillbin",
              (header.join('\n') + "\n\n" + body + "\n").toUtf8());
    // Drops a listing cached before the file above was written.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();

    // The type is the script's own name, which ties the grid entry to the file. Reading the entry
    // back by its id gives callers the database's object, or null if it could not be created.
    GridAction action;
    action.setName(name);
    action.setType(name);
    action.setCategory(GridAction::kActionsCategory);
    action.setExtraVariables(extraVariables);
    const std::optional<qint64> id = action.createWithReload(false);
    return id ? GridDatabase::sharedGridDatabase().getGridActionWithId(*id) : nullptr;
}

TaskPtr TaskTestEnvironment::startTask(const GridActionPtr& gridAction,
                                       const QString& event,
                                       const QStringList& items,
                                       const QVariantMap& variables,
                                       std::shared_ptr<CommandLineReplyTarget> origin)
{
    TaskPtr task = Task::create();
    task->setGridAction(gridAction);
    task->setEvent(event);
    task->setItems(items);
    task->setVariables(variables);
    task->setCommandLineOrigin(std::move(origin));
    // Comes last, because the run needs the fields set above. The task may still be running on
    // return; tests follow with runUntilFinished.
    TasksController::sharedTasksController().runTask(task);
    return task;
}

std::optional<QString> TaskTestEnvironment::generatedDescription(const TaskPtr& task, bool masked)
{
    // The outer optional says whether the callback has come, the inner one what it said, so a null
    // description still counts as an answer. Shared ownership keeps the place valid for a callback
    // that comes after the timeout.
    auto answer = std::make_shared<std::optional<std::optional<QString>>>();
    task->generateTaskDescription(masked,
                                  [answer](const std::optional<QString>& description) { *answer = description; });
    if (!runUntil([&answer] { return answer->has_value(); }))
        return std::nullopt;
    return **answer;
}

bool TaskTestEnvironment::runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return waitFor(
        [&] {
            // Checked before firing, so that no further timer goes off once the goal is reached.
            if (condition())
                return true;
            scheduler.fireNext();
            return condition();
        },
        timeoutMs);
}

bool TaskTestEnvironment::runUntilFinished(const TaskPtr& task)
{
    return runUntil([&] { return !TasksController::sharedTasksController().tasks().contains(task); });
}

QString TaskTestEnvironment::libFolder() const
{
    return m_share.path() + "/Actions/lib";
}

QString TaskTestEnvironment::fixture(const QString& name)
{
    return QStringLiteral(QUILLBIN_TEST_FIXTURES "/task/") + name;
}

bool TaskTestEnvironment::isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": a zombie has ended, whoever reaps it.
    const QByteArray line = stat.readAll();
    // The name may itself hold ')', so the last one is sought: in "7 (a)b) S" it is at 6 and the
    // state at 8.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}
