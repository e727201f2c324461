#include "BuiltInActionClasses.h"

#include <QHash>

namespace BuiltInActionClasses {

namespace {

QHash<QString, Factory>& factories()
{
    static QHash<QString, Factory> registered;
    return registered;
}

} // namespace

void registerClass(const QString& className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

Factory classNamed(const QString& className)
{
    return factories().value(className);
}

} // namespace BuiltInActionClasses
