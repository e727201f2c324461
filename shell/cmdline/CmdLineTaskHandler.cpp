/*
 * Takes command-line requests from the bus and carries them out on this object's thread.
 * CmdLineBridgeObject accepts calls on m_bridgeThread and posts each to takeRequest(), which holds
 * it until launchFinished() or starts it. startRequest() drops requests of callers that have left,
 * and handleCmdLineTask() picks the command by its "action" text. Short commands return a reply
 * text, while run and add are given the request itself. Commands that change a stack look it up by
 * index, make the change and read the stacks again to see whether it took.
 */
#include "CmdLineTaskHandler.h"

#include "bus/BusNames.h"
#include "engine/EngineHooks.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/database/GridDatabase.h"
#include "engine/dispatch/DragAcceptance.h"
#include "engine/sharing/SharingServices.h"
#include "grid/controller/GridSwitch.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarKeys.h"
#include "platform/core/Logging.h"
#include "platform/gui/Alert.h"
#include "platform/gui/AlertWatch.h"
#include "shell/cmdline/CallerDepartures.h"
#include "shell/cmdline/CmdLineBridgeObject.h"
#include "shell/cmdline/CmdLineRequest.h"
#include "shell/cmdline/CmdLineRequestFields.h"
#include "shell/cmdline/DropBarAddCommand.h"
#include "shell/cmdline/DropBarItemsListing.h"
#include "shell/cmdline/DropBarStackLookup.h"
#include "shell/cmdline/StoredChangeReply.h"

#include <QDBusError>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kActionKey = QStringLiteral("action");
const QString kNameKey = QStringLiteral("name");
const QString kEventKey = QStringLiteral("event");
const QString kFilesKey = QStringLiteral("files");
const QString kStackKey = QStringLiteral("stack");
const QString kJsonKey = QStringLiteral("json");
const QString kIndexKey = QStringLiteral("index");
const QString kNewNameKey = QStringLiteral("newName");
const QString kResetKey = QStringLiteral("reset");

const QString kRemoveCommand = QStringLiteral("remove");
const QString kLockCommand = QStringLiteral("lock");
const QString kUnlockCommand = QStringLiteral("unlock");

const QString kInvalidRequest = QStringLiteral("Error: Invalid command line task notification");

// The stack that had this uuid before a change, found again after it: changes may renumber the ids.
std::optional<QVariantMap> stackWithUuid(const QVariantList& dropbars, const QString& uuid)
{
    // A stack without a uuid reads as an empty string too, so an empty uuid would match the first
    // such stack.
    if (uuid.isEmpty())
        return std::nullopt;
    // Entry 0 is passed over; the clear command likewise counts a list with only that entry as
    // cleared.
    for (qsizetype position = 1; position < dropbars.size(); ++position) {
        const QVariantMap stack = dropbars.at(position).toMap();
        if (stack.value(DropbarKeys::kUuid).toString() == uuid)
            return stack;
    }
    return std::nullopt;
}

QString uuidOf(const QVariantMap& stack)
{
    return stack.value(DropbarKeys::kUuid).toString();
}

QString alertReply(const Alert& alert)
{
    return QStringLiteral("Error: ") + alert.text();
}

QString quoted(const QString& name)
{
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

} // namespace

CmdLineTaskHandler::CmdLineTaskHandler(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
}

// Unregistering first stops new calls from reaching the bridge object; the thread is then ended
// and waited for before the members it uses are destroyed. m_bridgeObject is set only when the
// registration succeeded, so it tells whether there is anything to unregister.
CmdLineTaskHandler::~CmdLineTaskHandler()
{
    if (m_bridgeObject)
        m_connection.unregisterObject(QLatin1String(CmdLineBridgeNames::objectPath));
    m_bridgeThread.quit();
    m_bridgeThread.wait();
}

bool CmdLineTaskHandler::setup()
{
    if (m_bridgeObject)
        return true;
    // Without a session bus Quillbin runs on its own, as the start already logged: nothing to serve.
    if (!m_connection.isConnected())
        return false;
    // Made before the bridge object, which keeps a reference to it.
    auto departures = std::make_unique<CallerDepartures>(m_connection);
    // Called on the bridge's thread; the request is handled on this object's.
    auto bridgeObject = std::make_unique<CmdLineBridgeObject>(
        [this](const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values) {
            // Called from another thread, invokeMethod() posts the lambda to this object's event
            // loop. The lambda holds copies of the shared pointer and the values, so they outlive
            // the handler's call.
            QMetaObject::invokeMethod(this, [this, request, values] { takeRequest(request, values); });
        },
        *departures);
    // Calls are acknowledged on a thread of their own, so that a tool learns at once that Quillbin
    // runs even while the main thread is busy, as it is for the whole launch.
    bridgeObject->moveToThread(&m_bridgeThread);
    // moveToThread() refuses an object that has a parent, so both objects are created without one.
    departures->moveToThread(&m_bridgeThread);
    // Started before the object is registered, so that the first call finds an event loop to
    // answer it.
    m_bridgeThread.start();
    if (!m_connection.registerVirtualObject(QLatin1String(CmdLineBridgeNames::objectPath), bridgeObject.get())) {
        qCWarning(lcShell).noquote() << QStringLiteral("Cannot serve the command line at %1: %2")
                                            .arg(QLatin1String(CmdLineBridgeNames::objectPath),
                                                 m_connection.lastError().message());
        return false;
    }
    // Stored only now, since m_bridgeObject being set means that the object is registered. A
    // request that came in meanwhile is only posted to this object's thread, so as long as setup()
    // runs on that thread, startRequest() finds m_departures set.
    m_bridgeObject = std::move(bridgeObject);
    m_departures = std::move(departures);
    return true;
}

void CmdLineTaskHandler::launchFinished()
{
    if (m_launchFinished)
        return;
    m_launchFinished = true;
    // Queued, so launchFinished() returns before the first held request starts.
    QMetaObject::invokeMethod(this, &CmdLineTaskHandler::handleHeldRequests, Qt::QueuedConnection);
}

void CmdLineTaskHandler::takeRequest(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values)
{
    // While held requests remain, a new one waits behind them, also when it arrives in an event loop
    // that one of them runs.
    if (!m_launchFinished || !m_heldRequests.empty()) {
        m_heldRequests.push_back({request, values});
        if (!m_launchFinished)
            emit requestWaitsForLaunch();
        return;
    }
    startRequest(request, values);
}

void CmdLineTaskHandler::handleHeldRequests()
{
    while (!m_heldRequests.empty()) {
        // Copied and popped before it starts, because starting it may run an event loop that adds
        // to the queue. With A and B held, C arriving while A runs finds B in the queue and goes
        // behind it, which keeps the order A, B, C. One that arrives while the last held request
        // runs finds the queue empty and starts at once.
        const HeldRequest held = m_heldRequests.front();
        m_heldRequests.pop_front();
        startRequest(held.request, held.values);
    }
}

void CmdLineTaskHandler::startRequest(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values)
{
    // Each call takes one request off its caller's count, so a request must pass here just once.
    // One that is dropped gets no reply here; its destructor sends the failed Finish.
    if (!m_departures->takeRequest(request->requester()))
        return;
    handleCmdLineTask(request, values);
}

void CmdLineTaskHandler::handleCmdLineTask(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values)
{
    const CmdLineRequestFields fields(values);
    const std::optional<QString> action = fields.text(kActionKey);
    if (!action) {
        request->reply(kInvalidRequest);
        return;
    }
    // Asked before any field but the action is read, so no command sees an oversized list.
    if (const std::optional<QString> error = fields.boundsError()) {
        request->reply(*error);
        return;
    }

    // An alert met on the way is why the request failed: the tool reads its text at once rather than
    // waiting for someone to dismiss it.
    const AlertWatch alerts;
    // The argument is worked out before the body runs, so an alert raised by listActions() in
    // answer(listActions()) is already known and replaces the returned text.
    const auto answer = [&alerts](const QString& text) {
        return alerts.firstAlert() ? alertReply(*alerts.firstAlert()) : text;
    };
    // The window commands are the grid controller's; without it they are not offered.
    if (*action == QLatin1String("list")) {
        request->reply(answer(listActions()));
    } else if (*action == QLatin1String("run")) {
        handleRun(request, fields);
    } else if (*action == QLatin1String("add")) {
        handleAdd(request, fields);
    } else if (*action == QLatin1String("list-items")) {
        request->reply(answer(listDropBarItems(fields.boolean(kJsonKey).value_or(false))));
    } else if (*action == QLatin1String("rename")) {
        StoredChangeReply::send(request, answer(handleRename(fields)));
    } else if (*action == kRemoveCommand || *action == kLockCommand || *action == kUnlockCommand) {
        StoredChangeReply::send(request, answer(handleStackCommand(*action, fields)));
    } else if (*action == QLatin1String("clear")) {
        DropbarController& dropbar = DropbarController::sharedDropbarController();
        dropbar.removeDropbars();
        StoredChangeReply::send(request,
                                answer(dropbar.dropbars().size() <= 1
                                           ? QStringLiteral("Successfully cleared Drop Bar items")
                                           : QStringLiteral("Error: Could not clear Drop Bar items")));
    } else if (*action == QLatin1String("open") && GridSwitch::shared().exists()) {
        GridSwitch::shared().openGrid();
        request->reply(answer(QStringLiteral("Quillbin grid opened")));
    } else if (*action == QLatin1String("close") && GridSwitch::shared().exists()) {
        GridSwitch::shared().closeGrid();
        request->reply(answer(QStringLiteral("Quillbin grid closed")));
    } else if (*action == QLatin1String("open-dropbar") && GridSwitch::shared().exists()) {
        GridSwitch::shared().showDropBarSecondaryPinned();
        request->reply(answer(QStringLiteral("Quillbin Drop Bar grid opened")));
    } else if (*action == QLatin1String("close-dropbar") && GridSwitch::shared().exists()) {
        GridSwitch::shared().closeDropBarSecondaryPinned();
        request->reply(answer(QStringLiteral("Quillbin Drop Bar grid closed")));
    } else {
        // A window command without a grid ends here too: "open" is then answered with "Error:
        // Unknown command: open".
        request->reply(QStringLiteral("Error: Unknown command: ") + *action);
    }
}

QString CmdLineTaskHandler::listActions()
{
    bool ok = false;
    // ok separates a failed read from a grid without actions, which gets the heading alone.
    const QStringList names = GridDatabase::sharedGridDatabase().getAllActionNames(&ok);
    if (!ok)
        return QStringLiteral("Error: Could not read the grid actions");
    QString reply = QStringLiteral("\nAvailable Quillbin Actions:\n---------------------------\n");
    for (const QString& name : names) {
        if (!name.isEmpty())
            reply += name + QLatin1Char('\n');
    }
    return reply;
}

QString CmdLineTaskHandler::listDropBarItems(bool json)
{
    return DropBarItemsListing::reply(DropbarController::sharedDropbarController().dropbars(), json);
}

void CmdLineTaskHandler::handleRun(const std::shared_ptr<CmdLineRequest>& request, const CmdLineRequestFields& fields)
{
    const std::optional<QString> name = fields.text(kNameKey);
    const std::optional<QString> event = fields.text(kEventKey);
    // An empty name or event passes this test, as only a missing or mistyped value is absent. The
    // empty event is refused below, and an empty name is looked up like any other.
    if (!name || !event) {
        request->reply(QStringLiteral("Error: Missing action name or event for run command."));
        return;
    }
    // Anything else would run as a drop, which is what "dragged" asks for.
    if (*event != EventsHandler::kClickedEvent && *event != EventsHandler::kDraggedEvent) {
        request->reply(QStringLiteral("Error: Unknown event ") + quoted(*event)
                       + QStringLiteral(": the event must be either \"clicked\" or \"dragged\""));
        return;
    }
    runAction(request, *name, *event, fields.texts(kFilesKey));
}

// Tries three ways in turn and takes the first that fits: a click, a drop of files, a drop of
// text. A sharing service is not handed the request, so its success is sent here as soon as the
// call returns; the built-in runner and the created tasks receive the request to reply through.
void CmdLineTaskHandler::runAction(const std::shared_ptr<CmdLineRequest>& request,
                                   const QString& name,
                                   const QString& event,
                                   const std::optional<QStringList>& files)
{
    // Finding the action may read the catalogue, which alerts about duplicate names: a run that met
    // an alert starts nothing and fails with the alert's text.
    const AlertWatch alerts;
    const GridActionPtr gridAction = GridDatabase::sharedGridDatabase().getGridActionWithName(name);
    const ActionFilePtr actionFile = gridAction ? gridAction->actionFile() : nullptr;
    // Checked before gridAction, so that a lookup that failed with an alert is answered with the
    // alert's text and not with "not found".
    if (alerts.firstAlert()) {
        request->reply(alertReply(*alerts.firstAlert()));
        return;
    }
    if (!gridAction) {
        request->reply(QStringLiteral("Error: Action ") + quoted(name) + QStringLiteral(" not found"));
        return;
    }
    // Held in a member so that the pointer outlives this call; the next run that finds an action
    // replaces it.
    m_persistentGridAction = gridAction;
    if (!actionFile) {
        request->reply(QStringLiteral("Error: Action ") + quoted(name) + QStringLiteral(" cannot run: the action ")
                       + quoted(gridAction->type()) + QStringLiteral(" is not installed"));
        return;
    }

    // A built-in action says itself that what it refers to has gone, as Open Application does of its
    // application; taken for a drop, the click would end in a reply about text input.
    const bool click = event == EventsHandler::kClickedEvent
        && (actionFile->handlesClicked() || DragAcceptance::isRunAppleScriptWithClickHandling(*gridAction))
        && (actionFile->isBuiltInAction() || !gridAction->isReferencedPathMissing())
        && !actionFile->metaValidationFailed();
    // When the conditions above are not met, a "clicked" request is not refused but goes on as a
    // drop, with whatever files came along.
    if (click) {
        if (actionFile->isSharingService()) {
            SharingServices::handleClickWithAction(*gridAction);
            request->sendFinish(true);
        } else if (actionFile->isBuiltInAction()) {
            EventsHandler::prepareForReferencedPathAccess(gridAction);
            BuiltInActionRunner::shared().runActionWithClickWithGridAction(gridAction, request);
        } else {
            m_eventsHandler.createTaskForAction(gridAction, std::nullopt, EventsHandler::kClickedEvent, true, request);
        }
        return;
    }

    const QStringList paths = files.value_or(QStringList());
    // The first path alone tells files from text: {"/tmp/a", "b"} is a drop of both when /tmp/a
    // exists. The list is tested for emptiness beforehand because first() needs an entry.
    if (!paths.isEmpty() && QFileInfo::exists(paths.first())) {
        if (actionFile->isSharingService()) {
            SharingServices::shareItems(paths, *gridAction);
            request->sendFinish(true);
        } else if (actionFile->isBuiltInAction()) {
            QList<QUrl> urls;
            for (const QString& path : paths)
                urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
            EventsHandler::prepareForReferencedPathAccess(gridAction);
            BuiltInActionRunner::shared().runActionWithDragWithGridAction(gridAction, urls, std::nullopt, request);
        } else {
            m_eventsHandler.createTaskForAction(gridAction, paths, EventsHandler::kDraggedEvent, true, request);
        }
        return;
    }

    // No built-in action takes text.
    const QString text = paths.value(0);
    if (!actionFile->handlesTextDragType() || actionFile->isBuiltInAction()) {
        request->reply(QStringLiteral("Error: Action ") + quoted(name)
                       + QStringLiteral(" does not support text input and no valid file paths were provided."));
        return;
    }
    if (actionFile->isSharingService()) {
        SharingServices::shareTextItem(text, *gridAction);
        request->sendFinish(true);
        return;
    }
    // The text is handed over as a list of one entry, and as a drag even if the request said
    // "clicked".
    m_eventsHandler.createTaskForAction(gridAction, QStringList {text}, EventsHandler::kDraggedEvent, true, request);
}

void CmdLineTaskHandler::handleAdd(const std::shared_ptr<CmdLineRequest>& request, const CmdLineRequestFields& fields)
{
    const std::optional<QStringList> files = fields.texts(kFilesKey);
    if (!files || files->isEmpty()) {
        request->reply(QStringLiteral("Error: No files provided to add"));
        return;
    }
    DropBarAddCommand::start(request, *files, fields.boolean(kStackKey).value_or(false));
}

QString CmdLineTaskHandler::handleRename(const CmdLineRequestFields& fields)
{
    const std::optional<StackIndex> index = fields.integer(kIndexKey);
    if (!index)
        return QStringLiteral("Error: Missing index for rename command.");
    const bool reset = fields.boolean(kResetKey).value_or(false);
    const std::optional<QString> newName = fields.text(kNewNameKey);
    if (reset && newName)
        return QStringLiteral("Error: Cannot provide both a new name and --reset flag.");
    // Just one of the two has to be given. A new name that is empty counts as given here and is
    // treated as a reset by renameStack().
    if (!reset && !newName)
        return QStringLiteral("Error: Must provide either a new name or --reset flag.");
    return renameStack(*index, reset ? std::nullopt : newName);
}

QString CmdLineTaskHandler::handleStackCommand(const QString& command, const CmdLineRequestFields& fields)
{
    const std::optional<StackIndex> index = fields.integer(kIndexKey);
    if (!index)
        return QStringLiteral("Error: Missing index for %1 command.").arg(command);
    if (command == kRemoveCommand)
        return removeStack(*index);
    return setStackLocked(*index, command == kLockCommand);
}

// Success is judged by reading the list again after the change. The stack is found there by its
// uuid rather than its id, and its stored name is compared with the one asked for.
QString CmdLineTaskHandler::renameStack(const StackIndex& index, const std::optional<QString>& newName)
{
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    const DropBarStackLookup::Result found = DropBarStackLookup::stackAtIndex(dropbar.dropbars(), index);
    if (!found.stack)
        return found.error;
    if (DropBarStackLookup::holdsOnlyTextItems(*found.stack))
        return QStringLiteral("Error: Cannot rename a stack that contains only text items.");

    // nullopt asks for the name to be taken away; an empty text means the same.
    const std::optional<QString> name = newName && !newName->isEmpty() ? newName : std::nullopt;
    dropbar.setDropbarNameWithaId(found.id, name);
    const std::optional<QVariantMap> changed = stackWithUuid(dropbar.dropbars(), uuidOf(*found.stack));
    // Invalid when the stack has no stored name, which is how a reset that took is recognised. A
    // stack that is no longer found would look the same, so changed is tested as well.
    const QVariant storedName = changed ? changed->value(DropbarKeys::kName) : QVariant();
    if (name) {
        if (!changed || storedName.typeId() != QMetaType::QString || storedName.toString() != *name)
            return QStringLiteral("Error: Could not rename stack at index %1.").arg(index.text);
        return QStringLiteral("Successfully renamed stack at index %1 to \"").arg(index.text) + *name
            + QStringLiteral("\".");
    }
    if (!changed || storedName.isValid())
        return QStringLiteral("Error: Could not reset name for stack at index %1.").arg(index.text);
    return QStringLiteral("Successfully reset name for stack at index %1.").arg(index.text);
}

QString CmdLineTaskHandler::removeStack(const StackIndex& index)
{
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    const DropBarStackLookup::Result found = DropBarStackLookup::stackAtIndex(dropbar.dropbars(), index);
    if (!found.stack)
        return found.error;

    dropbar.removeItems(found.id, true);
    EngineHooks::shared().grid.prepareGrid();
    // Looked up by uuid, not by found.id: if the ids were renumbered, another stack could now have
    // the removed one's id and make the removal look failed.
    if (stackWithUuid(dropbar.dropbars(), uuidOf(*found.stack)))
        return QStringLiteral("Error: Could not remove stack at index %1.").arg(index.text);
    return QStringLiteral("Successfully removed stack at index %1.").arg(index.text);
}

QString CmdLineTaskHandler::setStackLocked(const StackIndex& index, bool locked)
{
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    const DropBarStackLookup::Result found = DropBarStackLookup::stackAtIndex(dropbar.dropbars(), index);
    if (!found.stack)
        return found.error;

    dropbar.setDropbarLockingWithaId(found.id, locked);
    const std::optional<QVariantMap> changed = stackWithUuid(dropbar.dropbars(), uuidOf(*found.stack));
    // A stack without a stored lock value reads as unlocked; one that can no longer be found
    // counts as a failure for both commands.
    const bool took = changed && changed->value(DropbarKeys::kLocked).toBool() == locked;
    // Completed with "ed" in the success text: "lock" gives "locked", "unlock" gives "unlocked".
    const QString verb = locked ? QStringLiteral("lock") : QStringLiteral("unlock");
    if (!took)
        return QStringLiteral("Error: Could not %1 stack at index %2.").arg(verb, index.text);
    return QStringLiteral("Successfully %1ed stack at index %2.").arg(verb, index.text);
}
