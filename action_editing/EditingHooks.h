#pragma once

#include "platform/core/Hook.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// What action editing asks of the parts built beside or above it (the built-in actions, the action
// library, the grid, the shell): the shell fills these at start-up, and a hook called before that
// logs a warning once (see Hook). Reached as EditingHooks::shared().<group>.<hook>() and the like.
// The holder copies whole, so a test can put back the hooks it found.
struct EditingHooks
{
    // The shortcuts tool of the Run Shortcut action.
    struct Shortcuts
    {
        using NamesDone = std::function<void(const QStringList& names)>;
        // Hands the names the tool lists, in its order, to done from the event loop; no names when the
        // tool fails (or while unset).
        Hook<void(NamesDone done)> listInstalledShortcutNames {"editing.shortcuts.listInstalledShortcutNames",
                                                               [](const NamesDone& done) {
                                                                   done({});
                                                               }};
    };

    // The engine's windows.
    struct Windows
    {
        // Opens the Develop Action dialog with that name suggested for the new action.
        Hook<void(const QString& suggestedName)> developActionWithName {"editing.windows.developActionWithName"};
    };

    Shortcuts shortcuts;

    // What the built-in actions know of web pages.
    struct WebPages
    {
        using IconCompletion = std::function<void(const QImage& icon)>;
        // The icon of the page at the address as the grid shows it, near 256 by 256: the completion runs
        // once on the main thread, with a null image when there is none, and never once context has gone.
        Hook<void(const QString& address, QObject* context, IconCompletion completion)> grabFavIcon {
            "editing.webPages.grabFavIcon", [](const QString&, QObject*, const IconCompletion& completion) {
                completion(QImage());
            }};
    };

    static EditingHooks& shared();

    WebPages webPages;
    Windows windows;
};
