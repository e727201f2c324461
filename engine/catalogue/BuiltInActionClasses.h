#pragma once

#include "platform/core/FactoryRegistry.h"

#include <QString>

#include <memory>

class BuiltInAction;

// The classes that run the built-in actions, by the class name a BuiltInActions row gives. The
// built-in actions live above the engine, so each registers its class here at start-up.
namespace BuiltInActionClasses {

using Factory = FactoryRegistry<BuiltInAction>::Factory;

void registerClass(const QString& className, Factory factory);
// The registered factory, or an empty one when no class of that name is registered.
Factory classNamed(const QString& className);

} // namespace BuiltInActionClasses
