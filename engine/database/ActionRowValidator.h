#pragma once

#include <QString>
#include <QVariantMap>

// What a row of the actions table may hold. Refused: the special items of the Drop Bar section,
// unknown categories, a missing type and values of the wrong kind, since the grid would otherwise
// show rows that nothing can run or remove.
class ActionRowValidator
{
public:
    enum class Purpose { Insert, Update };

    // False with *error set when the action dictionary may not be stored.
    static bool validate(const QVariantMap& actionDict, Purpose purpose, QString* error);
};
