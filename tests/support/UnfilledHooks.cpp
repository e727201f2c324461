#include "UnfilledHooks.h"

namespace UnfilledHooks {

const QSet<QString>& names()
{
    static const QSet<QString> hooks {
        // The configuration window's update check.
        "engine.library.checkForUpdatesForActionFile",
        // Action editing: the add-action menu.
        "engine.editing.popupAddActionMenu",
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
