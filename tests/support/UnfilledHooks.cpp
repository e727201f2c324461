#include "UnfilledHooks.h"

namespace UnfilledHooks {

const QSet<QString>& names()
{
    static const QSet<QString> hooks {
        // Action editing: the add-action menu.
        "engine.editing.popupAddActionMenu",
    };
    return hooks;
}

QString warning(const QString& name)
{
    return QStringLiteral("Hook %1 called before anything set it").arg(name);
}

} // namespace UnfilledHooks
