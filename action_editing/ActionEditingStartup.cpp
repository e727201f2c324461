/*
 * Wires action editing into the engine when the application starts. The pane groups register their
 * option panes first, then the engine's editing hooks are filled with lambdas that forward to the
 * add, edit and menu controllers. The shared controllers are looked up inside the lambdas, so they
 * are fetched when a hook is called and not while the application is starting.
 */
#include "ActionEditingStartup.h"

#include "action_editing/adding/AddActionController.h"
#include "action_editing/config/ActionConfigController.h"
#include "action_editing/menu/AddActionMenuController.h"
#include "action_editing/panes/FolderPanes.h"
#include "action_editing/panes/ImagePanes.h"
#include "action_editing/panes/LoginPanes.h"
#include "action_editing/panes/OpenURLOptionsPane.h"
#include "action_editing/panes/ScriptPanes.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/OptionsPaneRegistry.h"

namespace ActionEditingStartup {

void applicationDidFinishLaunching()
{
    LoginPanes::registerPanes();
    ScriptPanes::registerPanes();
    FolderPanes::registerPanes();
    ImagePanes::registerPanes();
    OptionsPaneRegistry::registerPane(QStringLiteral("OpenURL"), [] { return std::make_unique<OpenURLOptionsPane>(); });
    EngineHooks::Editing& editing = EngineHooks::shared().editing;
    editing.showEditWindowForAction.set(
        [](const GridActionPtr& gridAction) { ActionConfigController::showEditWindowForAction(gridAction); });
    editing.addAction.set([](const ActionFilePtr& actionFile) {
        AddActionController::sharedAddActionController().addAction(actionFile);
    });
    editing.showAddWindowForAction.set(
        [](const ActionFilePtr& actionFile) { ActionConfigController::showAddWindowForAction(actionFile); });
    editing.popupAddActionMenu.set([] { AddActionMenuController::sharedAddActionMenuController().popupMenu(); });
    // The menu is made when it first opens: until then it cannot be visible.
    editing.isAddActionMenuVisible.set([] {
        const AddActionMenuController* menu = AddActionMenuController::existing();
        return menu && menu->isMenuVisible();
    });
    // Goes through existing() as well: with no menu made yet there is nothing to hide, and
    // fetching the shared controller would make one for no purpose.
    editing.hideAddActionMenu.set([] {
        if (AddActionMenuController* menu = AddActionMenuController::existing())
            menu->hideMenu();
    });
}

} // namespace ActionEditingStartup
