#pragma once

#include "NotificationRecorder.h"
#include "RecordingConsole.h"
#include "engine/EngineHooks.h"
#include "engine/gridaction/GridAction.h"
#include "engine/notifications/NotificationController.h"
#include "engine/task/Task.h"
#include "platform/gui/AlertHelper.h"
#include "platform/gui/FilePickerRecorder.h"
#include "support/FakeNotificationServer.h"
#include "support/ManualScheduler.h"
#include "support/PrivateSessionBus.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class CommandLineReplyTarget;

// Everything a script task touches, made private to one test: a home and support folder of its own,
// the settings' defaults, the grid database, an installation folder whose runner and interpreter are
// stubs that run an action script with sh, a virtual clock, a recording console, alert and folder
// recorders, a notification server on a private bus and recorders for the in-process notifications.
// The engine's hooks it records are put back as they were when it goes.
class TaskTestEnvironment
{
public:
    TaskTestEnvironment();
    ~TaskTestEnvironment();

    // A single-script action in the user's Actions folder whose body is sh, and a grid action for it.
    GridActionPtr addScriptAction(const QString& name,
                                  const QString& body,
                                  const QStringList& headerLines = {},
                                  const QVariantMap& extraVariables = {});
    TaskPtr startTask(const GridActionPtr& gridAction,
                      const QString& event = QStringLiteral("clicked"),
                      const QStringList& items = {},
                      const QVariantMap& variables = {},
                      std::shared_ptr<CommandLineReplyTarget> origin = nullptr);
    // The description the task gathers, once it has it (a secret in the keyring takes until the
    // keyring answers); nothing when it was refused, or did not come within the time-out.
    std::optional<QString> generatedDescription(const TaskPtr& task, bool masked);
    // Runs the event loop until the condition holds, moving the virtual clock on between turns.
    bool runUntil(const std::function<bool()>& condition, int timeoutMs = 60000);
    // Until the task has left the running list.
    bool runUntilFinished(const TaskPtr& task);

    QString libFolder() const;
    QString shareFolder() const { return m_share.path(); }
    static QString fixture(const QString& name);
    static bool isRunning(qint64 pid);

    TemporaryHome home;
    ManualScheduler scheduler;
    RecordingConsole console;
    AlertRecorder alerts;
    FilePickerRecorder folderPicker;
    PrivateSessionBus bus;
    std::unique_ptr<FakeNotificationServer> notificationServer;
    NotificationRecorder notifications;
    QList<QStringList> dropbarAdditions;
    QList<GridActionPtr> editWindowsShown;
    QList<ActionFilePtr> updateChecks;

private:
    std::optional<NotificationController::Replacement> m_notificationController;
    QTemporaryDir m_share;
    QByteArray m_savedShareDir;
    RestoredHooks<EngineHooks> m_restoredHooks;
};
