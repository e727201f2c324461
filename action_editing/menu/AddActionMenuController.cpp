/*
 * Feeds the add-action popup with rows and carries out what the user picks from them. Each opening
 * goes from popupMenu() through prepareModernActionMenu(), which reads the dark mode, the grid and
 * the catalogue and hands the built rows to the popup controller. A pick comes back, once the
 * popup has closed, through the calls stored in the rows and ends in addAction(), developAction()
 * or getMoreActions(). Closing and Alt changes arrive through the delegate set in the constructor.
 */
#include "AddActionMenuController.h"

#include "action_editing/EditingHooks.h"
#include "action_editing/menu/AddActionMenuBuilder.h"
#include "action_editing/menu/ModernActionMenuController.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/dispatch/EventsHandler.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

const QString kAddOnActionsPane = QStringLiteral("Add-on Actions");
const QString kCustomActionPrefix = QStringLiteral("Custom Action");

// A QPointer turns null by itself when the controller is destroyed, so existing() does not hand
// out a dangling pointer.
QPointer<AddActionMenuController>& existingController()
{
    static QPointer<AddActionMenuController> controller;
    return controller;
}

} // namespace

AddActionMenuController::AddActionMenuController()
    : m_modernMenuController(std::make_unique<ModernActionMenuController>())
{
    existingController() = this;
    // The menu belongs to this controller, so its calls never outlive it.
    m_modernMenuController->setDelegate({.menuDidClose = [this] { menuDidClose(); },
                                         .altKeyChanged =
                                             [this] {
                                                 prepareModernActionMenu();
                                             }});
}

AddActionMenuController::~AddActionMenuController() = default;

AddActionMenuController* AddActionMenuController::existing()
{
    return existingController();
}

void AddActionMenuController::prepareModernActionMenu()
{
    m_modernMenuController->setIsDarkMode(EngineHooks::shared().grid.isDarkMode());
    // Read once and used twice, because the preferred order and the builder have to agree on
    // whether the grid holds the action.
    const bool holdsMoveToTrash
        = GridDatabase::sharedGridDatabase().hasAddedActionWithType(AddActionMenuBuilder::kMoveToTrash);
    const ActionFileList entries = ActionFileParser::sharedActionFileParser().getActionsWithPreferredOrder(
        AddActionMenuBuilder::preferredOrder(holdsMoveToTrash));
    // The rows are shared with the list and the coordinator, so their calls check a QPointer
    // instead of relying on this still existing.
    QPointer<AddActionMenuController> self(this);
    AddActionMenuBuilder::Choices choices;
    choices.target = this;
    choices.addAction = [self](const ModernMenuItemPtr& item) {
        if (self)
            self->addAction(item);
    };
    choices.developAction = [self](const ModernMenuItemPtr&) {
        if (self)
            self->developAction();
    };
    choices.getMoreActions = [self](const ModernMenuItemPtr&) {
        if (self)
            self->getMoreActions();
    };
    m_modernMenuController->setMenuItems(AddActionMenuBuilder::build(entries, holdsMoveToTrash, choices));
}

void AddActionMenuController::popupMenu()
{
    EngineHooks::Grid& grid = EngineHooks::shared().grid;
    if (!grid.isGridOpen()) {
        grid.unhighlightAddActionButton();
        return;
    }
    // Bundles copied into or taken out of the Actions folders since the last opening count: the
    // rebuild reads only what changed.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    prepareModernActionMenu();
    const QRect gridView = grid.addActionMenuAnchor();
    // A grid view at (100, 200) asks for the point (125, 257). If the popup is already open, this
    // call closes it, which also clears the highlight through menuDidClose(). The screen is null
    // when the view's centre lies on none; the popup then takes the primary screen.
    m_modernMenuController->showMenuAtPoint(gridView.topLeft() + QPointF(kMenuLeft, kMenuTop),
                                            QGuiApplication::screenAt(gridView.center()));
}

bool AddActionMenuController::isMenuVisible() const
{
    return m_modernMenuController->isMenuVisible();
}

void AddActionMenuController::hideMenu()
{
    m_modernMenuController->hideMenu();
}

void AddActionMenuController::addAction(const ModernMenuItemPtr& item)
{
    prepareModernActionMenu();
    EngineHooks::shared().editing.addAction(item->representedObject());
}

void AddActionMenuController::developAction()
{
    prepareModernActionMenu();
    ActionFileParser& catalogue = ActionFileParser::sharedActionFileParser();
    // The cache is dropped before the name is asked for, so that the catalogue answers from the
    // folders as they are now.
    catalogue.invalidateActionsCache();
    const QString name = catalogue.getUniqueNameForCopiedActionWithPrefix(kCustomActionPrefix);
    EditingHooks::shared().windows.developActionWithName(name);
    EngineHooks::shared().grid.closeGrid();
    EventsHandler::recordUsageEvent(QStringLiteral("Develop action..."), {});
}

void AddActionMenuController::getMoreActions()
{
    prepareModernActionMenu();
    EngineHooks::shared().grid.closeGrid();
    EngineHooks::shared().settings.showSettingsWithViewIdentifier(kAddOnActionsPane);
    EventsHandler::recordUsageEvent(QStringLiteral("Get More Actions..."), {});
}

void AddActionMenuController::menuDidClose()
{
    EngineHooks::shared().grid.unhighlightAddActionButton();
}
