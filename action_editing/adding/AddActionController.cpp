/*
 * Decides how a catalogue entry becomes a grid action. addAction turns away missing and invalid
 * entries, then either stores the action directly, asks for a folder or application, or opens the
 * add window. Both file panels end in handlePanelCompletion, which builds the grid action from the
 * chosen path. Alerts and the closing of the grid go through the delay scheduler, so they run
 * after addAction has returned.
 */
#include "AddActionController.h"

#include "action_editing/adding/GridActionAdder.h"
#include "action_editing/config/ActionConfigController.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/LocalizedActionNames.h"
#include "engine/dispatch/EventsHandler.h"
#include "engine/gridaction/GridAction.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/gui/AlertHelper.h"
#include "platform/gui/FilePicker.h"

#include <QDir>
#include <QPointer>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Long enough for the menu or panel that started the add to have closed.
constexpr std::chrono::milliseconds kAlertDelay = 200ms;

} // namespace

void AddActionController::addAction(const ActionFilePtr& actionFile)
{
    // Done before the entry is checked, so the next look at the catalogue reads it afresh even
    // when this add is refused. The entry in hand stays valid through its shared pointer.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    if (!actionFile) {
        showAlertLater(tr("Action could not be found. Try reinstalling it."));
        return;
    }
    if (actionFile->metaValidationFailed()) {
        showAlertLater(tr("Invalid Action Metadata"),
                       tr("This action contains invalid or missing metadata. The following problems were "
                          "found:\n\n%1")
                           .arg(actionFile->metaValidationErrors()));
        return;
    }

    const QString pane = actionFile->optionsNib();
    const bool opensWindowOrPanel = !actionFile->skipConfig();
    // This test comes before the pane names, so an entry that skips configuration is stored at
    // once even if it also names a pane. The grid then stays open, as no window or panel takes its
    // place.
    if (actionFile->skipConfig()) {
        const QString name = LocalizedActionNames::localizedStringForKey(actionFile->actionName());
        GridAction gridAction;
        gridAction.setName(name);
        gridAction.setServicesKey(GridAction::defaultServicesKeyForName(name));
        gridAction.setIcon(actionFile->icon());
        gridAction.setUsingDefaultIcon(true);
        // add() has shown its own alert when it fails; returning here also keeps the failed add
        // out of the usage record.
        if (!GridActionAdder::add(gridAction, *actionFile))
            return;
    } else if (pane == QLatin1String("ChooseFolder") || pane == QLatin1String("ChooseFolderRename")) {
        createActionWithFolder(actionFile);
    } else if (pane == QLatin1String("ChooseApplication")) {
        createActionWithApplication(actionFile);
    } else {
        ActionConfigController::showAddWindowForAction(actionFile);
    }
    // Reached as soon as the panel or window has been asked for, so for those the event counts the
    // request and not a stored action.
    EventsHandler::recordUsageEvent(QStringLiteral("Add Action to Grid"), actionFile->actionName());
    // The zero delay puts the closing into a later turn of the event loop, after the caller has
    // finished with addAction.
    if (opensWindowOrPanel)
        DelayScheduler::shared().schedule(0ms, this, [] { EngineHooks::shared().grid.closeGrid(); });
}

void AddActionController::createActionWithApplication(const ActionFilePtr& actionFile)
{
    FilePicker::Request request;
    request.kind = FilePicker::Kind::Files;
    // The file dialog has a title and no message: the message, which says what the choice is for,
    // takes the title's place.
    request.title = tr("Choose an Application for the action to use.");
    request.directory = QStringLiteral("/usr/share/applications");
    request.nameFilters = {QStringLiteral("Desktop entries (*.desktop)")};
    // The guarded pointer covers this controller being gone when the choice arrives. The entry is
    // captured as a shared pointer, which keeps it alive until then, whatever happens to the
    // catalogue cache.
    FilePicker::choose(request, [self = QPointer(this), actionFile](const QStringList& paths) {
        if (self)
            self->handlePanelCompletion(paths, actionFile);
    });
}

void AddActionController::createActionWithFolder(const ActionFilePtr& actionFile)
{
    FilePicker::Request request;
    request.kind = FilePicker::Kind::Folder;
    request.title = tr("Choose a destination folder for the %1 action to use.").arg(actionFile->actionName());
    request.directory = QDir::homePath();
    FilePicker::choose(request, [self = QPointer(this), actionFile](const QStringList& paths) {
        if (self)
            self->handlePanelCompletion(paths, actionFile);
    });
}

void AddActionController::handlePanelCompletion(const QStringList& paths, const ActionFilePtr& actionFile)
{
    // An empty list means nothing was chosen, which ends the add without an alert. Of several
    // paths only the first is used.
    if (paths.isEmpty())
        return;
    // A path that is gone by now, or a file that is no application, adds nothing.
    const GridActionPtr gridAction = GridAction::initWithPath(paths.first(), actionFile);
    // Two failures are kept apart: a path that gives no grid action is passed over silently, while
    // one that could not be stored is reported.
    if (gridAction && !gridAction->create())
        GridActionAdder::showNotAdded(*actionFile);
}

void AddActionController::showAlertLater(const QString& title, const QString& message)
{
    DelayScheduler::shared().schedule(kAlertDelay, this,
                                      [title, message] { AlertHelper::showCriticalAlertWithTitle(title, message); });
}
