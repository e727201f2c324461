#pragma once

#include <QString>

// Whether the grid already holds an action of a type; the grid database answers it, and the
// catalogue asks so that the add-action menu leaves out sharing actions already on the grid.
class GridMembership
{
public:
    virtual ~GridMembership() = default;
    // True when an action of that type is stored in the actions category (2).
    virtual bool hasAddedActionWithType(const QString& type) const = 0;
};
