/*
 * Accepts a name only if it can stand as one visible path component.
 */
#include "ActionNameRule.h"

namespace ActionNameRule {

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && !name.startsWith(QLatin1Char('.'));
}

} // namespace ActionNameRule
