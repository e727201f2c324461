#pragma once

#include <QString>

// The display name of an action name: its translation, or the name itself.
class LocalizedActionNames
{
public:
    static QString localizedStringForKey(const QString& name);
};
