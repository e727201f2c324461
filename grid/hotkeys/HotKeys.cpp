#include "HotKeys.h"

#include "engine/EngineHooks.h"
#include "grid/controller/GridController.h"
#include "grid/hotkeys/HotKeyRegistration.h"

void HotKeys::registerHotKeys()
{
    const auto toggleGrid = [] {
        GridController* controller = GridController::getGridController();
        if (!controller)
            return;
        controller->setDisableSlowAnimation(true);
        controller->toggleGrid();
        controller->setDisableSlowAnimation(false);
    };
    const auto popOutDropBar = [] {
        EngineHooks::shared().grid.toggleDropBarSecondaryPinned();
    };
    HotKeyRegistration::shared().registerShortcuts({
        {kToggleGridShortcutKey, QStringLiteral("Show or hide the grid"), toggleGrid},
        {kPopOutDropBarShortcutKey, QStringLiteral("Show or hide the pinned Drop Bar"), popOutDropBar},
    });
}
