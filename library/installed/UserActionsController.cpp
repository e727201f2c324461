/*
 * Carries out the pane's button actions on the entries that the table reports as selected.
 * Deletion goes through a confirmation and then, in order, through the disk, the catalogue's
 * cache, the table and the grid. Editing is passed to a handler set from outside, and the update
 * check ignores the selection.
 */
#include "UserActionsController.h"

#include "UserActionsTable.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/desktop/DesktopOpener.h"
#include "library/updates/ActionUpdatesController.h"
#include "platform/gui/AlertHelper.h"

UserActionsController::UserActionsController(UserActionsTable* table, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_bus(std::move(bus))
{
}

void UserActionsController::deleteUserActions()
{
    if (!m_table)
        return;
    const ActionFileList entries = m_table->selectedEntries();
    if (entries.isEmpty())
        return;
    // The entries are captured with the question, so what is deleted is what the question named,
    // whatever is selected by then. The table is captured as a QPointer because it may be
    // destroyed before the answer comes.
    showDeleteConfirmation(entries, [table = m_table, entries] {
        ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
        parser.deleteActionFiles(entries);
        // The catalogue keeps its list until told: the table must show what is left on disk.
        parser.invalidateActionsCache();
        if (table)
            table->reloadData();
        // Comes after the cache was invalidated, and runs even when the table is gone.
        EngineHooks::shared().grid.prepareGrid();
    });
}

void UserActionsController::showDeleteConfirmation(const ActionFileList& entries, std::function<void()> confirmed)
{
    AlertHelper::Alert alert;
    // The order matters: the callback below takes button 0 for "Delete".
    alert.buttons = {tr("Delete"), tr("Cancel")};
    if (entries.size() == 1) {
        alert.title = tr("Delete %1").arg(entries.first()->actionName());
        alert.message = tr("Are you sure you want to delete this action?\n\nAny actions setup in your grid that use it "
                           "will no longer work.");
    } else {
        alert.title = tr("Delete %1 User Actions").arg(entries.size());
        // Ten entries are listed by name; eleven get the general text, which keeps the alert from
        // growing with the selection.
        if (entries.size() <= kMaxListedEntries) {
            QString names;
            for (const ActionFilePtr& entry : entries)
                names += QStringLiteral("- ") + entry->actionName() + QStringLiteral("\n");
            alert.message = tr("Are you sure you want to delete the following user actions?\n\n%1\nAny actions you "
                               "have setup in the grid using these will no longer work.")
                                .arg(names);
        } else {
            alert.message = tr("Are you sure you want to delete these actions?\n\nAny actions you have setup in the "
                               "grid using these will no longer work.");
        }
    }
    AlertHelper::open(alert, [confirmed = std::move(confirmed)](int button) {
        // Any other button, "Cancel" being 1, leaves everything untouched.
        if (button == 0)
            confirmed();
    });
}

void UserActionsController::revealInFinder()
{
    if (!m_table)
        return;
    QStringList paths;
    for (const ActionFilePtr& entry : m_table->selectedEntries())
        paths.append(entry->taskPath());
    // All paths go out in a single request; an empty selection sends none.
    if (!paths.isEmpty())
        DesktopOpener::showInFileManager(paths, m_bus);
}

void UserActionsController::editAction()
{
    // Does nothing until a handler has been set.
    if (!m_table || !m_editCopy)
        return;
    const ActionFileList entries = m_table->selectedEntries();
    if (entries.size() == 1)
        m_editCopy(entries.first());
}

void UserActionsController::checkForUpdates()
{
    ActionUpdatesController::sharedActionUpdatesController().checkForActionUpdates();
}
