#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// The rows of one statement, or why it failed. A failed statement is never an empty result: callers
// that decide something from "no rows" (the damaged-database dialog, the keychain's last-user test)
// look at ok() first.
struct QueryResult
{
    QList<QVariantMap> rows; // column name to value; NULL reads as an invalid QVariant
    int errorCode = 0; // SQLite's primary result code, 0 when the statement succeeded
    QString errorMessage;

    static QueryResult failure(int errorCode, const QString& errorMessage);

    bool ok() const { return errorCode == 0; }
    // Busy, locked, I/O, full disk, out of memory, read-only: the file may be sound, so nothing may be
    // rebuilt on the strength of this failure.
    bool isTransientFailure() const;
    // The file is no database, is corrupt, lacks the expected tables, or no connection could be made.
    bool isDamage() const;
};
