#include "UnfilledHooks.h"

namespace UnfilledHooks {

const QSet<QString>& names()
{
    static const QSet<QString> hooks {
        // The pinned Drop Bar; stacks are clicked only there.
        "engine.grid.showDropBarSecondaryPinned",
        "engine.grid.toggleDropBarSecondaryPinned",
        // The add-on update check.
        "engine.library.checkForUpdatesToResolveConsoleError",
        // Action editing: the add and edit window and the add-action menu.
        "engine.editing.showEditWindowForAction",
        "engine.editing.popupAddActionMenu",
        "engine.editing.addAction",
        // The upgrade promotion and the first-run introduction.
        "shell.launch.showPromotionOnLaunch",
        "shell.launch.showSplashScreen",
        // Downloading an add-on action.
        "shell.opening.downloadAction",
    };
    return hooks;
}

QString warning(const QString& name)
{
    return QStringLiteral("Hook %1 called before anything set it").arg(name);
}

} // namespace UnfilledHooks
