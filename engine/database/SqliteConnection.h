#pragma once

#include "engine/database/QueryResult.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection. Every statement is prepared on its own with its values bound, never
// spliced into the SQL text, and a text holding more than one statement is refused.
class SqliteConnection
{
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (without creating) the file; waits up to busyTimeoutMs for another connection's lock.
    QueryResult open(const QString& path, int busyTimeoutMs);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Binds the values to the "?" placeholders in order.
    QueryResult execute(const QString& sql, const QVariantList& values = {});
    // Binds each ":key" placeholder to the value of that key; a key that is missing binds NULL.
    QueryResult executeNamed(const QString& sql, const QVariantMap& values);

    qint64 lastInsertRowId() const;
    // True between a BEGIN and its COMMIT or ROLLBACK.
    bool isInTransaction() const;

private:
    enum class Binding { Positional, Named };
    QueryResult run(const QString& sql, Binding binding, const QVariantList& positional, const QVariantMap& named);
    QueryResult failure(const QString& sql, int code, const QString& message) const;

    sqlite3* m_db = nullptr;
};
