/*
 * Passes each call on to one FactoryRegistry shared by the whole process.
 */
#include "OptionsPaneRegistry.h"

#include "engine/catalogue/OptionsPane.h"

namespace OptionsPaneRegistry {

namespace {

FactoryRegistry<OptionsPane>& panes()
{
    // Built on first use, so a pane registered during static initialisation finds it ready.
    static FactoryRegistry<OptionsPane> registered;
    return registered;
}

} // namespace

void registerPane(const QString& optionsNib, Constructor constructor)
{
    panes().add(optionsNib, std::move(constructor));
}

void unregisterPane(const QString& optionsNib)
{
    panes().remove(optionsNib);
}

bool hasPane(const QString& optionsNib)
{
    return panes().contains(optionsNib);
}

std::unique_ptr<OptionsPane> createPane(const QString& optionsNib)
{
    return panes().make(optionsNib);
}

} // namespace OptionsPaneRegistry
