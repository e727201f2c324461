#pragma once

#include "engine/database/DatabaseRecreation.h"

#include <QString>

#include <functional>

// Asks the user what to do with a damaged grid database: "Close" quits, "Recreate Database" sets the
// old file aside, makes a new one, says where the old one is and rebuilds the grid. The question does
// not wait for the answer; until it comes the grid stays empty and requests read no grid actions.
class DamagedDatabaseDialog
{
public:
    static void run(const QString& dbPath, const std::function<DatabaseRecreation()>& recreate);

private:
    static void recreateAndReport(const QString& dbPath, const std::function<DatabaseRecreation()>& recreate);
};
