#pragma once

class GridDatabase;

// Asks the user what to do with a damaged grid database: "Close" quits, "Recreate Database" sets the
// old file aside, makes a new one, says where the old one is and rebuilds the grid.
class DamagedDatabaseDialog
{
public:
    static void run(GridDatabase& database);
};
