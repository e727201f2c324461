#pragma once

// Questions about the stored global shortcuts.
class ShortcutHelper
{
public:
    // Whether the shortcut that toggles the grid is pressed with Alt: the grid opened with it must not
    // take the held Alt for a request to enter edit mode.
    static bool toggleGridHasOption();
};
