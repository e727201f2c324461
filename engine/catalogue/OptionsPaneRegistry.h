#pragma once

#include "platform/core/FactoryRegistry.h"

#include <QString>

#include <memory>

class OptionsPane;

// Options panes by the name an action's "OptionsNIB" gives. The panes live above the engine and
// register their constructors at start-up; a name that is registered is a pane that exists.
namespace OptionsPaneRegistry {

using Constructor = FactoryRegistry<OptionsPane>::Factory;

void registerPane(const QString& optionsNib, Constructor constructor);
void unregisterPane(const QString& optionsNib);
bool hasPane(const QString& optionsNib);
// A new pane, or nothing when no pane of that name is registered.
std::unique_ptr<OptionsPane> createPane(const QString& optionsNib);

} // namespace OptionsPaneRegistry
