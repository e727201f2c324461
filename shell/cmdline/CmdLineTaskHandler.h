#pragma once

#include "engine/dispatch/EventsHandler.h"
#include "engine/gridaction/GridAction.h"
#include "shell/cmdline/StackIndex.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <deque>
#include <memory>
#include <optional>

class CallerDepartures;
class CmdLineBridgeObject;
class CmdLineRequest;
class CmdLineRequestFields;

// The application's side of the command-line bridge: it serves the requests of `qb`, checks their
// arguments, lists and runs grid actions and manages the Drop Bar, and answers each request alone.
// Drop Bar changes are made before the reply, which says whether they took. Main thread only.
class CmdLineTaskHandler : public QObject
{
    Q_OBJECT
public:
    explicit CmdLineTaskHandler(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                                QObject* parent = nullptr);
    ~CmdLineTaskHandler() override;

    // Starts serving the bridge's object on the connection; false (after a log line) when it cannot.
    // The object is served before the application owns its bus name, so that a tool that finds the
    // name finds the object too, and on a thread of its own, so that every call is acknowledged at
    // once; the requests wait until launch has finished.
    bool setup();
    // Hands the held requests on, in the order they came, on a later turn of the event loop; from
    // then on every request is handled as it comes.
    void launchFinished();
    void handleCmdLineTask(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values);

    // Each answers its command's one reply text.
    QString listActions();
    QString listDropBarItems(bool json);
    QString renameStack(const StackIndex& index, const std::optional<QString>& newName);
    QString removeStack(const StackIndex& index);
    QString setStackLocked(const StackIndex& index, bool locked);
    // Replies and finishes at once for an error or a sharing action; a started run answers through
    // the engine when it ends.
    void runAction(const std::shared_ptr<CmdLineRequest>& request,
                   const QString& name,
                   const QString& event,
                   const std::optional<QStringList>& files);

    // The grid action of the last "run" request, kept until the next one.
    const GridActionPtr& persistentGridAction() const { return m_persistentGridAction; }

signals:
    // A request came before launch had finished and waits for it: the launch may finish sooner for it.
    void requestWaitsForLaunch();

private:
    struct HeldRequest
    {
        std::shared_ptr<CmdLineRequest> request;
        QVariantMap values;
    };

    void takeRequest(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values);
    void handleHeldRequests();
    // Handles a request that came over the bus, unless the tool that sent it has left meanwhile.
    void startRequest(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values);
    void handleRun(const std::shared_ptr<CmdLineRequest>& request, const CmdLineRequestFields& fields);
    void handleAdd(const std::shared_ptr<CmdLineRequest>& request, const CmdLineRequestFields& fields);
    QString handleRename(const CmdLineRequestFields& fields);
    QString handleStackCommand(const QString& command, const CmdLineRequestFields& fields);

    QDBusConnection m_connection;
    std::unique_ptr<CmdLineBridgeObject> m_bridgeObject;
    std::unique_ptr<CallerDepartures> m_departures;
    QThread m_bridgeThread;
    std::deque<HeldRequest> m_heldRequests;
    bool m_launchFinished = false;
    // Every run of a script gets its task from here; it never holds a key modifier.
    EventsHandler m_eventsHandler;
    GridActionPtr m_persistentGridAction;
};
