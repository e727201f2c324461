#pragma once

#include "platform/core/Hook.h"

#include <QString>

// Everything the grid's menus ask of the parts built beside or above the grid: the shell fills these
// at start-up, and a hook called before that logs a warning once (see Hook). Reached as
// GridHooks::shared().commands.showSettings() and the like. The holder copies whole, so a test can
// put back the hooks it found.
struct GridHooks
{
    // The application's own windows and pages, which the gear menu opens.
    struct Commands
    {
        Hook<void()> showSettings {"grid.commands.showSettings"};
        Hook<void()> showAbout {"grid.commands.showAbout"};
        Hook<void()> contactSupport {"grid.commands.contactSupport"};
        Hook<void()> showDocumentation {"grid.commands.showDocumentation"};
        // The first-run introduction.
        Hook<void()> showIntroduction {"grid.commands.showIntroduction"};
    };

    // The built-in actions' tools.
    struct Tools
    {
        // Starts the shortcuts tool showing that shortcut, without waiting for it; false when the tool
        // could not start.
        Hook<bool(const QString& shortcutName)> viewShortcut {"grid.tools.viewShortcut", false};
    };

    static GridHooks& shared();

    Commands commands;
    Tools tools;
};
