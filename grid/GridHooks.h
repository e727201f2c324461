#pragma once

#include "platform/core/Hook.h"

#include <QPoint>
#include <QString>

// What the grid asks of the parts built beside or above it: the shell fills these at start-up, and a
// hook called before that logs a warning once (see Hook). Reached as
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
        // Starts the shortcuts tool showing that shortcut; the completion learns once it has ended
        // whether it was shown: an empty text, or why not.
        Hook<void(const QString& shortcutName, std::function<void(const QString& error)> completion)> viewShortcut {
            "grid.tools.viewShortcut"};
    };

    // The tray item's clicks belong to the application: they may raise a window instead of the grid.
    struct StatusItem
    {
        Hook<void()> clicked {"grid.statusItem.clicked"};
        // At the point on the screen where the menu opens.
        Hook<void(QPoint position)> rightClicked {"grid.statusItem.rightClicked"};
    };

    // The application's launch, whose rest follows the tray item's showing.
    struct Launch
    {
        // Does the rest of the launch now unless it has begun, so that what the user starts meets a
        // launched application.
        Hook<void()> finish {"grid.launch.finish"};
    };

    static GridHooks& shared();

    Commands commands;
    Tools tools;
    StatusItem statusItem;
    Launch launch;
};
