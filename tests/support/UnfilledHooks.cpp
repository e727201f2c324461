/*
 * Builds the set of hook names on first use and words the warning for one.
 */
#include "UnfilledHooks.h"

namespace UnfilledHooks {

const QSet<QString>& names()
{
    static const QSet<QString> hooks {
    };
    return hooks;
}

QString warning(const QString& name)
{
    return QStringLiteral("Hook %1 called before anything set it").arg(name);
}

} // namespace UnfilledHooks
