#pragma once

#include <QString>

// The two global shortcuts of the grid: one toggles the main grid, the other the pinned Drop Bar. Both
// act when their key is released.
class HotKeys
{
public:
    static inline const QString kToggleGridShortcutKey = QStringLiteral("ToggleGridShortcutU");
    static inline const QString kPopOutDropBarShortcutKey = QStringLiteral("PopOutDropBarShortcut");

    // Once at start-up; the registration follows the stored shortcuts from then on.
    static void registerHotKeys();
};
