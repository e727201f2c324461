#pragma once

#include "engine/database/QueryResult.h"

class SqliteConnection;

// Brings a grid database of any user version to the current one, in one transaction: either every
// step is made or none is.
class GridDatabaseMigration
{
public:
    static constexpr int kCurrentVersion = 3;

    static QueryResult migrate(SqliteConnection& connection);
};
