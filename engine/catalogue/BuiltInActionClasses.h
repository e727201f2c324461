#pragma once

#include <QString>

#include <functional>
#include <memory>

class BuiltInAction;

// The classes that run the built-in actions, by the class name a BuiltInActions row gives. The
// built-in actions live above the engine, so each registers its class here at start-up.
namespace BuiltInActionClasses {

using Factory = std::function<std::unique_ptr<BuiltInAction>()>;

void registerClass(const QString& className, Factory factory);
// The registered factory, or an empty one when no class of that name is registered.
Factory classNamed(const QString& className);

} // namespace BuiltInActionClasses
