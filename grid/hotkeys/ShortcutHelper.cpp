/*
 * Reads the stored grid shortcut at each call and tests its first combination for Alt: "Alt+F3"
 * gives true, "F3" or an empty text false.
 */
#include "ShortcutHelper.h"

#include "grid/hotkeys/HotKeys.h"
#include "platform/os/UserDefaults.h"

#include <QKeySequence>

bool ShortcutHelper::toggleGridHasOption()
{
    const QKeySequence keys(UserDefaults::standardUserDefaults().stringForKey(HotKeys::kToggleGridShortcutKey),
                            QKeySequence::PortableText);
    return !keys.isEmpty() && keys[0].keyboardModifiers().testFlag(Qt::AltModifier);
}
