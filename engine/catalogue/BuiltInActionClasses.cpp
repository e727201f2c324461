/*
 * Keeps one process-wide registry of action factories, created on first use, so registering does
 * not depend on static initialisation order.
 */
#include "BuiltInActionClasses.h"

namespace BuiltInActionClasses {

namespace {

FactoryRegistry<BuiltInAction>& classes()
{
    static FactoryRegistry<BuiltInAction> registered;
    return registered;
}

} // namespace

void registerClass(const QString& className, Factory factory)
{
    classes().add(className, std::move(factory));
}

Factory classNamed(const QString& className)
{
    return classes().factory(className);
}

} // namespace BuiltInActionClasses
