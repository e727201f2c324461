#include "UnfilledHooks.h"

namespace UnfilledHooks {

const QSet<QString>& names()
{
    static const QSet<QString> hooks {
        // The pinned Drop Bar; stacks are clicked only there.
        "engine.grid.showDropBarSecondaryPinned",
        "engine.grid.toggleDropBarSecondaryPinned",
        "engine.dropbar.openItem",
        "engine.dropbar.insertDropbarTextIntoFrontmostApp",
        // The add-on update check.
        "engine.library.checkForUpdatesToResolveConsoleError",
        // Action editing: the add and edit window and the add-action menu.
        "engine.editing.showEditWindowForAction",
        "engine.editing.popupAddActionMenu",
        "engine.editing.addAction",
        // The global hot keys, the upgrade promotion and the first-run introduction.
        "shell.launch.registerHotKeys",
        "shell.launch.showPromotionOnLaunch",
        "shell.launch.showSplashScreen",
        // The settings window and the application's pages, from the gear menu.
        "grid.commands.showSettings",
        "grid.commands.showAbout",
        "grid.commands.contactSupport",
        "grid.commands.showDocumentation",
        // Opening the files and URLs handed to the application, and a reopen.
        "shell.opening.openFiles",
        "shell.opening.openURL",
        "shell.opening.reopen",
    };
    return hooks;
}

QString warning(const QString& name)
{
    return QStringLiteral("Hook %1 called before anything set it").arg(name);
}

} // namespace UnfilledHooks
