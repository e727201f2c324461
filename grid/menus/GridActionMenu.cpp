/*
 * Shows a popup menu for one grid action and carries out the entry chosen from it. Opening the
 * menu turns the action's state into entries, wires each command to the dispatcher and keeps the
 * action in a member. The dispatcher and its helpers read that member when an entry is triggered,
 * so a menu has to be opened before a command can do anything. The work itself is passed on to the
 * dropbar controller, the action file parser, the desktop or the engine hooks.
 */
#include "GridActionMenu.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/desktop/DesktopOpener.h"
#include "engine_windows/develop/DevelopActionController.h"
#include "grid/GridHooks.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/controller/GridSurface.h"
#include "grid/controller/ManagingGridController.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarPreview.h"
#include "grid/dropbar/DropbarRestacker.h"
#include "grid/dropbar/DropbarStackCommands.h"
#include "grid/menus/GridActionMenuBuilder.h"
#include "grid/menus/GridMenuAppearance.h"
#include "grid/menus/MenuAltKeyWatcher.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

using Command = GridActionMenuCommand;

namespace {

void closeGrid()
{
    EngineHooks::shared().grid.closeGrid();
}

// The type alone is not enough: the action with the drop bar's own id is ruled out even when its
// type matches.
bool isStack(const GridAction& action)
{
    return action.aId() != GridAction::kDropBarId
        && (action.type() == GridAction::kDropBarFilesType || action.type() == GridAction::kDropBarTextType);
}

// Compares addresses, not ids, so a rebuilt stack that has taken over the same id does not count
// as this one.
bool isShown(const GridAction& stack, const DropbarController& dropbar)
{
    return std::any_of(dropbar.dropBarGridActions().cbegin(), dropbar.dropBarGridActions().cend(),
                       [&stack](const GridActionPtr& shown) { return shown.get() == &stack; });
}

} // namespace

GridActionMenu::~GridActionMenu()
{
    // The menu is created without a parent, so nothing else frees it; deleting a null pointer here
    // does no harm.
    delete m_actionMenu;
}

// Asked twice: to enable an item while the menu is built, and again before its command runs.
bool GridActionMenu::canPerform(GridActionMenuCommand command)
{
    switch (command) {
    case Command::None:
        return false;
    default:
        return true;
    }
}

void GridActionMenu::popUp(const std::shared_ptr<GridAction>& action, const QPoint& globalPosition)
{
    if (!action)
        return;
    DropbarController::sharedDropbarController().preview().cleanupQuickLook();
    // The action file is looked up afresh: it may have been edited or deleted since the grid was built.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    const GridActionMenuState state = GridActionMenuState::of(*action, DropbarController::sharedDropbarController());
    const QList<GridActionMenuEntry> entries = GridActionMenuBuilder::entries(state);
    // Leaving here keeps the previous menu and its action as they were.
    if (entries.isEmpty())
        return;
    m_gridAction = action;
    // The stack commands act on the stack whose menu this is.
    if (isStack(*action))
        DropbarController::sharedDropbarController().setCurrentGridAction(action);

    delete m_actionMenu;
    m_actionMenu = new QMenu;
    m_actionMenu->setObjectName(QStringLiteral("GridActionMenu"));
    // Closing the menu must not free it: it stays readable through actionMenu() until the next
    // popUp() deletes it.
    m_actionMenu->setAttribute(Qt::WA_DeleteOnClose, false);
    QList<std::pair<QAction*, bool>> alternatable;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const GridActionMenuEntry& entry = entries.at(index);
        if (entry.separator) {
            m_actionMenu->addSeparator();
            continue;
        }
        QAction* item = m_actionMenu->addAction(entry.title);
        item->setShortcut(entry.shortcut);
        item->setEnabled(canPerform(entry.command));
        // The command is copied into the handler because the entries are gone once this function
        // returns; the action is looked up only on triggering.
        connect(item, &QAction::triggered, this, [this, command = entry.command] { perform(command); });
        // An alternate directly follows the entry it replaces. With Remove at 0 and an alternate
        // at 1, index 0 is recorded with false because of its successor and index 1 with true; an
        // entry with no such neighbour is not recorded and stays visible.
        const bool hasAlternate = index + 1 < entries.size() && entries.at(index + 1).alternate;
        if (entry.alternate || hasAlternate)
            alternatable.append({item, entry.alternate});
    }
    new MenuAltKeyWatcher(m_actionMenu, [alternatable](bool altHeld) {
        // Without Alt the items marked false show, with Alt those marked true, so one of a pair is
        // visible at a time.
        for (const auto& [item, alternate] : alternatable)
            item->setVisible(alternate == altHeld);
    });
    connect(m_actionMenu, &QMenu::aboutToHide, this, &GridActionMenu::menuClosed);
    GridMenuAppearance::apply(m_actionMenu);
    // Returns without waiting for a choice, so the signals above must be connected by now.
    m_actionMenu->popup(globalPosition);
}

void GridActionMenu::perform(GridActionMenuCommand command)
{
    // A reference of its own keeps the action alive while a command removes it from the grid.
    const GridActionPtr action = m_gridAction;
    if (!action || !canPerform(command))
        return;
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    if (isStack(*action)) {
        // A menu left open while the grid was rebuilt: ids are positions, so its id may name another
        // stack by now.
        if (!isShown(*action, dropbar))
            return;
        // The pointer may have moved over other stacks since the menu opened.
        dropbar.setCurrentGridAction(action);
    }
    switch (command) {
    case Command::Edit:
        EngineHooks::shared().editing.showEditWindowForAction(action);
        closeGrid();
        break;
    case Command::ViewInShortcuts:
        // Closes the grid itself, which is why no closeGrid() follows.
        viewInShortcuts();
        break;
    case Command::Remove:
        removeIcon();
        break;
    case Command::RemoveAndDeleteBundle: {
        // Fetched before the removal, so that the file is still at hand once the action has left
        // the grid.
        const ActionFilePtr file = action->actionFile();
        removeIcon();
        if (file)
            ActionFileParser::sharedActionFileParser().deleteActionFiles({file});
        break;
    }
    case Command::ShowInFinder:
        showInFileManager();
        closeGrid();
        break;
    case Command::ShowStackInFinder:
        dropbar.stackCommands().showInFinder(action->aId());
        closeGrid();
        break;
    case Command::CopyItem:
        dropbar.stackCommands().copyToClipboardFromDropBar();
        break;
    case Command::EditScript:
        // An action without a file has nothing to edit, yet the grid still closes.
        if (const ActionFilePtr file = action->actionFile())
            file->editScript();
        closeGrid();
        break;
    case Command::CopyAndEditScript:
        DevelopActionController::sharedDevelopActionController().developActionByCopyingAction(action->actionFile(),
                                                                                              action);
        closeGrid();
        break;
    case Command::LockDropbarItems:
    case Command::UnlockDropbarItems:
        // One call serves both commands: locking passes true, unlocking false.
        dropbar.setDropbarLockingWithaId(action->aId(), command == Command::LockDropbarItems);
        break;
    case Command::SeparateDropbarItems:
        dropbar.restacker().seperateDropbarItemsWithaId(action->aId());
        break;
    case Command::RenameStack:
        // Takes no id, so it depends on the current stack having been set above.
        dropbar.stackCommands().renameStack();
        break;
    case Command::ResetStackName:
        dropbar.setDropbarNameWithaId(action->aId(), std::nullopt);
        break;
    case Command::ResetAllStackNames:
        dropbar.resetAllStackNames();
        break;
    case Command::RemoveDropbars:
        dropbar.removeDropbars();
        break;
    case Command::CombineAllItemsToStack:
        dropbar.restacker().combineAllItemsToStack();
        break;
    case Command::AddTextToDropbarFromClipboard:
        dropbar.addTextToDropbarFromClipboard();
        break;
    case Command::QuickLook:
        dropbar.preview().quickLook(true);
        break;
    default:
        break;
    }
}

void GridActionMenu::removeIcon() const
{
    // The icon goes with its own animation, which then removes the grid action.
    // A stack shows in both grids: the one on screen animates, the main grid when both are.
    const GridSurface& main = GridSurface::shared();
    const ManagingGridController* pinned = main.secondaryGridController();
    const GridLayout* layout
        = pinned && pinned->isGridOpen() && !main.isGridOpen() ? pinned->gridLayout() : main.gridLayout();
    // Without a layout the list is empty and the loop is skipped, leaving the direct removal
    // below.
    for (IconLayer* layer : layout ? layout->editableActionLayers() : QList<IconLayer*>()) {
        if (layer->gridAction() == m_gridAction) {
            layer->remove();
            return;
        }
    }
    // Reached when no icon in the chosen layout carries the action: it is removed at once, without
    // an animation.
    m_gridAction->remove();
}

void GridActionMenu::showInFileManager() const
{
    DesktopOpener::showInFileManager({m_gridAction->referencedPath()});
}

void GridActionMenu::viewInShortcuts() const
{
    // Comes before the name is checked, so the grid closes even when there is no shortcut to view.
    closeGrid();
    const QString name = m_gridAction->extraVariables().value(kShortcutNameKey).toString();
    if (name.isEmpty())
        return;
    // The callback captures nothing from this object, so it may run after the menu has moved on to
    // another action. An empty error means success.
    GridHooks::shared().tools.viewShortcut(name, [](const QString& error) {
        if (error.isEmpty())
            return;
        qCWarning(lcGrid).noquote() << QStringLiteral("Failed to launch task: %1").arg(error);
        AlertHelper::showCriticalAlertWithTitle(
            QCoreApplication::translate("GridActionMenu", "Failed to View in Shortcuts"), error);
    });
}
