#pragma once

#include "engine/catalogue/ActionFile.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/ProxyLookup.h"
#include "platform/os/SystemProxy.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class CommandLineReplyTarget;
class TaskRunner;

// One run of a script action: it gathers the run's variables and writes them with the action's path,
// the event and the items into a task description file in the private "Tasks" folder, from which
// TasksController::runTask() starts a TaskRunner on the runner script. Main thread only.
//
// A task is shared: TasksController keeps it from the start of the run until the runner has finished
// it; the task owns its runner, and the runner and its output handler refer back to it weakly.
class Task : public std::enable_shared_from_this<Task>
{
public:
    static std::shared_ptr<Task> create();
    ~Task();

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // None for a connection test.
    const GridActionPtr& gridAction() const { return m_gridAction; }
    void setGridAction(const GridActionPtr& gridAction) { m_gridAction = gridAction; }
    // Set by the caller for connection tests; otherwise taken from the grid action for each run.
    const ActionFilePtr& actionFile() const { return m_actionFile; }
    void setActionFile(const ActionFilePtr& actionFile) { m_actionFile = actionFile; }
    // "dragged", "clicked" or "test_connection".
    const QString& event() const { return m_event; }
    void setEvent(const QString& event) { m_event = event; }
    // The dropped file paths, or one dropped text.
    const QStringList& items() const { return m_items; }
    void setItems(const QStringList& items) { m_items = items; }
    // The caller's variables ("dragged_type", "OPERATION", "KEY_MODIFIERS", ...).
    const QVariantMap& variables() const { return m_variables; }
    QVariantMap& variables() { return m_variables; }
    void setVariables(const QVariantMap& variables) { m_variables = variables; }
    // The command-line request that started this run, which alone gets its replies; none otherwise.
    const std::shared_ptr<CommandLineReplyTarget>& commandLineOrigin() const { return m_commandLineOrigin; }
    void setCommandLineOrigin(std::shared_ptr<CommandLineReplyTarget> origin)
    {
        m_commandLineOrigin = std::move(origin);
    }

    const QString& taskDescriptionPath() const { return m_taskDescriptionPath; }
    void setTaskDescriptionPath(const QString& path) { m_taskDescriptionPath = path; }
    TaskRunner* taskRunner() const { return m_taskRunner.get(); }
    // Set by TasksController when the run starts.
    void setTaskRunner(std::shared_ptr<TaskRunner> runner) { m_taskRunner = std::move(runner); }

    // Hands done the description text; masked gives the console's copy, with secrets replaced. Nothing
    // when the grid action no longer exists, its secret cannot be read (its edit window then opens), or
    // a value would corrupt the file; the reason is then refusalReason(). The unmasked text also keeps
    // its console copy, made from the same reading, for appendDebugConsoleInfo(): reading the database,
    // the keyring and the proxy settings a second time would cost every run a millisecond, and could
    // show what the file does not hold.
    // done runs before this returns, except for a grid action that keeps its secret in the keyring:
    // then once the keyring has answered, from the event loop, which nothing here holds up meanwhile.
    using DescriptionCompletion = std::function<void(const std::optional<QString>& description)>;
    void generateTaskDescription(bool masked, DescriptionCompletion done);
    const QString& refusalReason() const { return m_refusalReason; }
    // Shows the console copy of the description this task last generated unmasked.
    void appendDebugConsoleInfo();
    // Nothing when the file cannot be written; the reason is then refusalReason().
    std::optional<QString> writeTaskDescriptionFile(const QString& taskDescription);
    // Deletes the description file unless "KeepTaskDescriptionFiles" is on.
    void cleanup();
    // A new task with the same event, grid action, catalogue entry, items and variables; no file, no runner.
    std::shared_ptr<Task> copy() const;

    static std::optional<QVariantMap> constantVariablesForActionFile(const ActionFile& actionFile);
    static QString tasksDirectory();
    static QString generateTaskDescriptionPath();
    static QString randomId();

    // Starts asking the system for the proxies of a plain-HTTP and of an HTTPS address.
    static ProxyLookup lookUpProxies();
    // "http_proxy" and "https_proxy" from the answer to lookUpProxies(); either may be absent.
    static QVariantMap proxyVariables(ProxyLookup& lookup);
    // The same from the proxies the system gives for a plain-HTTP and for an HTTPS address.
    static QVariantMap proxyVariablesForProxies(const QList<SystemProxy>& httpProxies,
                                                const QList<SystemProxy>& httpsProxies);
    static bool isLocalProxyHost(const QString& host);

    // The system's version as "major.minor.patch": the distribution's VERSION_ID, else the kernel's.
    static QString macOSVersion();
    // The first three numbers of a version text, missing ones 0 ("12" gives "12.0.0").
    static QString versionTriple(const QString& versionText);
    // The VERSION_ID of an os-release file's text, without its quotes; empty when it has none.
    static QString versionIdOfOsRelease(const QString& osRelease);

private:
    Task() = default;

    // The description of the gathered variables, which hold the secret (named secretName) already.
    std::optional<QString>
    describe(bool masked, QVariantMap variables, const QString& secretName, ProxyLookup& proxies);
    QVariantMap systemVariables() const;
    // For a connection test: encodes the secret the user typed into the pane, names its variable and
    // answers that name; empty when the pane holds none.
    QString addConnectionTestSecret(QVariantMap& variables) const;
    bool refuseRecordBreak(const QString& actionPath, const QVariantMap& variables);
    std::nullopt_t refuse(const QString& reason);

    GridActionPtr m_gridAction;
    ActionFilePtr m_actionFile;
    QString m_event;
    QStringList m_items;
    QVariantMap m_variables;
    std::shared_ptr<CommandLineReplyTarget> m_commandLineOrigin;
    QString m_refusalReason;
    QString m_maskedDescription;
    QString m_taskDescriptionPath;
    std::shared_ptr<TaskRunner> m_taskRunner;
};

using TaskPtr = std::shared_ptr<Task>;
// Notifications carry the task in their user info ("task").
Q_DECLARE_METATYPE(TaskPtr)
