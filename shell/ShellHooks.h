#pragma once

#include "platform/core/Hook.h"

#include <QString>
#include <QStringList>

#include <functional>

// Everything the application's start-up and its single-instance service ask of parts built beside or
// above them, grouped by occasion: each part fills its hooks before launch finishes, and a hook
// called before that logs a warning once (see Hook). Reached as
// ShellHooks::shared().launch.registerHotKeys() and the like. The holder copies whole, so a test can
// put back the hooks it found.
struct ShellHooks
{
    // The parts of the launch that belong to the grid, the promotion window and the introduction.
    struct Launch
    {
        // Answers whether launch may go on to the introduction: false only when the user left for the
        // upgrade page from the promotion window.
        using PromotionCompletion = std::function<void(bool continueLaunch)>;

        // Registers the global shortcuts that toggle the grid and pop out the Drop Bar.
        Hook<void()> registerHotKeys {"shell.launch.registerHotKeys"};
        // Shows the upgrade promotion when it is due; calls the completion at once when it is not, else
        // once its window has closed. Unset, launch goes on as if it were not due.
        Hook<void(PromotionCompletion completion)> showPromotionOnLaunch {"shell.launch.showPromotionOnLaunch",
                                                                          [](PromotionCompletion completion) {
                                                                              completion(true);
                                                                          }};
        // Shows the first-run introduction.
        Hook<void()> showSplashScreen {"shell.launch.showSplashScreen"};
    };

    // What the running application does with the files and URLs it is handed, and with a reopen: the
    // parts that install action files, follow the URL scheme and open the grid fill these.
    struct Opening
    {
        Hook<void(const QStringList& paths)> openFiles {"shell.opening.openFiles"};
        Hook<void(const QString& url)> openURL {"shell.opening.openURL"};
        Hook<void()> reopen {"shell.opening.reopen"};
        // Downloads and installs the add-on action of that name, after the user agreed to it. The
        // name may hold "/": it goes into the download address as one segment, percent-encoded whole.
        Hook<void(const QString& name)> downloadAction {"shell.opening.downloadAction"};
    };

    // The windows the tray item's menu and clicks reach, filled by the parts that make them.
    struct Windows
    {
        // Opens the settings window on its first pane.
        Hook<void()> showSettings {"shell.windows.showSettings"};
    };

    static ShellHooks& shared();

    Launch launch;
    Opening opening;
    Windows windows;
};
