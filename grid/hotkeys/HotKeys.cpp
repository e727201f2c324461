#include "HotKeys.h"

#include "engine/EngineHooks.h"
#include "grid/controller/GridSwitch.h"
#include "grid/hotkeys/HotKeyRegistration.h"

void HotKeys::registerHotKeys()
{
    // Shift may be part of the shortcut: it does not slow the grid down here.
    const auto toggleGrid = [] {
        GridSwitch::shared().toggleGrid(GridAnimationPace::Normal);
    };
    const auto popOutDropBar = [] {
        EngineHooks::shared().grid.toggleDropBarSecondaryPinned();
    };
    HotKeyRegistration::shared().registerShortcuts({
        {kToggleGridShortcutKey, QStringLiteral("Show or hide the grid"), toggleGrid},
        {kPopOutDropBarShortcutKey, QStringLiteral("Show or hide the pinned Drop Bar"), popOutDropBar},
    });
}
