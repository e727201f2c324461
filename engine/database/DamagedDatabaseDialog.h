#pragma once

#include "engine/database/DatabaseRecreation.h"

#include <QString>

#include <functional>

// Asks the user what to do with a damaged grid database: "Close" quits, "Recreate Database" sets the
// old file aside, makes a new one, says where the old one is and rebuilds the grid.
class DamagedDatabaseDialog
{
public:
    static void run(const QString& dbPath, const std::function<DatabaseRecreation()>& recreate);
};
