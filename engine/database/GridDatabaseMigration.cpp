/*
 * Reads the file's user version, runs the steps that version still lacks and stamps the current
 * number, all between one BEGIN IMMEDIATE and its COMMIT. The first step that fails ends the run
 * and its error goes back to the caller.
 */
#include "GridDatabaseMigration.h"

#include "engine/database/SqliteConnection.h"
#include "platform/core/Logging.h"

namespace {

QueryResult runSteps(SqliteConnection& connection)
{
    QueryResult result = connection.execute(QStringLiteral("PRAGMA user_version"));
    if (!result.ok())
        return result;
    const qint64 version
        = result.rows.isEmpty() ? 0 : result.rows.first().value(QStringLiteral("user_version")).toLongLong();

    if (version >= 0 && version <= 2) {
        qCInfo(lcEngine).noquote() << QStringLiteral("Migrating database from version %1 to %2")
                                          .arg(version)
                                          .arg(GridDatabaseMigration::kCurrentVersion);
    }
    if (version == 1) {
        result = connection.execute(
            QStringLiteral("UPDATE categories SET name = 'Actions' WHERE name = 'Installed Actions' and id = 2"));
        if (!result.ok())
            return result;
    }
    // A version 1 file passes through both steps, the rename and then the new column; a version 2
    // file gets the column only.
    if (version == 1 || version == 2) {
        result = connection.execute(QStringLiteral("ALTER TABLE actions ADD COLUMN 'services_key' TEXT"));
        if (!result.ok())
            return result;
    }
    return connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(GridDatabaseMigration::kCurrentVersion));
}

} // namespace

QueryResult GridDatabaseMigration::migrate(SqliteConnection& connection)
{
    // IMMEDIATE takes the write lock at once, so another program holding the file shows up here as
    // "busy" before any step has run.
    QueryResult result = connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    if (!result.ok())
        return result;
    result = runSteps(connection);
    if (!result.ok()) {
        // The result is dropped so that the caller sees the step's error.
        connection.execute(QStringLiteral("ROLLBACK"));
        return result;
    }
    return connection.execute(QStringLiteral("COMMIT"));
}
