#include "OptionsPaneRegistry.h"

#include "engine/catalogue/OptionsPane.h"

#include <QHash>

namespace OptionsPaneRegistry {

namespace {

QHash<QString, Constructor>& constructors()
{
    static QHash<QString, Constructor> registered;
    return registered;
}

} // namespace

void registerPane(const QString& optionsNib, Constructor constructor)
{
    constructors().insert(optionsNib, std::move(constructor));
}

void unregisterPane(const QString& optionsNib)
{
    constructors().remove(optionsNib);
}

bool hasPane(const QString& optionsNib)
{
    return constructors().contains(optionsNib);
}

std::unique_ptr<OptionsPane> createPane(const QString& optionsNib)
{
    const auto found = constructors().constFind(optionsNib);
    if (found == constructors().constEnd() || !*found)
        return nullptr;
    return (*found)();
}

} // namespace OptionsPaneRegistry
