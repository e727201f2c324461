/*
 * Wraps one SQLite handle that is either open or null. Both execute methods end in run, which
 * prepares the text, checks it, binds each placeholder, steps through the rows and returns them as
 * maps from column name to value. Errors of a statement pass through failure, which logs them,
 * while those of open are only returned. The stored codes are SQLite's primary ones, since
 * QueryResult compares against those.
 */
#include "SqliteConnection.h"

#include "platform/core/Logging.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// The index counts from 1, as SQLite's does. The storage class follows the QVariant's type: true
// is bound as the integer 1 and reads back as a qint64, and a type without a case of its own is
// stored as its string form.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local bytes are gone before the
        // statement is stepped.
        return sqlite3_bind_blob64(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The text is fetched before its length, because fetching may convert the value and change
        // the byte count.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

// Tells whether anything follows the first statement. SQLite's tail starts after the semicolon, so
// "SELECT 1; " passes, while "SELECT 1; SELECT 2" and a trailing comment do not. A null text
// counts as blank.
bool onlyWhiteSpace(const char* text)
{
    for (; text && *text; ++text) {
        if (!QChar::isSpace(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

QueryResult SqliteConnection::open(const QString& path, int busyTimeoutMs)
{
    // Opening again drops the earlier handle first, so a failed open leaves the connection closed.
    close();
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        // SQLite mostly hands back a handle even when opening fails; it carries the message and
        // must still be closed. It is null when memory ran out.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close(db);
        // The low byte is the primary code: 266, a read error, becomes 10, SQLITE_IOERR.
        return QueryResult::failure(code & 0xff, message);
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    m_db = db;
    return {};
}

void SqliteConnection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

QueryResult SqliteConnection::execute(const QString& sql, const QVariantList& values)
{
    return run(sql, Binding::Positional, values, {});
}

QueryResult SqliteConnection::executeNamed(const QString& sql, const QVariantMap& values)
{
    return run(sql, Binding::Named, {}, values);
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool SqliteConnection::isInTransaction() const
{
    // Autocommit is off inside a transaction. Some errors make SQLite roll back by itself, and
    // that shows here too.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

QueryResult SqliteConnection::failure(const QString& sql, int code, const QString& message) const
{
    // The SQL holds placeholders only, so no option value (or secret) reaches the log.
    qCWarning(lcEngine).noquote() << QStringLiteral("Error running query \"%1\"\n%2").arg(sql, message);
    return QueryResult::failure(code, message);
}

QueryResult
SqliteConnection::run(const QString& sql, Binding binding, const QVariantList& positional, const QVariantMap& named)
{
    // SQLITE_CANTOPEN is not among the transient codes, so using a closed connection reads as
    // damage.
    if (!m_db)
        return failure(sql, SQLITE_CANTOPEN, QStringLiteral("The database is not open"));

    const QByteArray sqlText = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int code = sqlite3_prepare_v2(m_db, sqlText.constData(), int(sqlText.size()) + 1, &statement, &tail);
    if (code != SQLITE_OK)
        return failure(sql, code, QString::fromUtf8(sqlite3_errmsg(m_db)));
    // Frees the statement on every return below. Finalizing null does nothing, so it may stand
    // before the null check.
    struct Finalizer
    {
        sqlite3_stmt* statement;
        ~Finalizer() { sqlite3_finalize(statement); }
    } finalizer {statement};
    // An empty text or a lone comment prepares without error but yields no statement.
    if (!statement)
        return failure(sql, SQLITE_MISUSE, QStringLiteral("No statement"));
    if (!onlyWhiteSpace(tail))
        return failure(sql, SQLITE_MISUSE, QStringLiteral("Only one statement may be run at a time"));

    const int parameterCount = sqlite3_bind_parameter_count(statement);
    // SQLite would leave an unbound placeholder NULL without complaint, so a wrong count is
    // refused before anything runs.
    if (binding == Binding::Positional && parameterCount != positional.size()) {
        return failure(
            sql, SQLITE_RANGE,
            QStringLiteral("%1 values given for %2 placeholders").arg(positional.size()).arg(parameterCount));
    }
    for (int index = 1; index <= parameterCount; ++index) {
        QVariant value;
        if (binding == Binding::Positional) {
            value = positional.at(index - 1);
        } else {
            const char* name = sqlite3_bind_parameter_name(statement, index);
            // The name includes its prefix, so ":id" looks up the key "id". A plain "?" has no
            // name, and other prefixes are refused.
            if (!name || name[0] != ':')
                return failure(sql, SQLITE_RANGE, QStringLiteral("Placeholder %1 has no name").arg(index));
            value = named.value(QString::fromUtf8(name + 1));
        }
        code = bindValue(statement, index, value);
        if (code != SQLITE_OK)
            return failure(sql, code, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    QueryResult result;
    const int columnCount = sqlite3_column_count(statement);
    QList<QString> columnNames;
    for (int column = 0; column < columnCount; ++column)
        columnNames.append(QString::fromUtf8(sqlite3_column_name(statement, column)));
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantMap row;
        // Columns sharing a name share one key and the last one wins, so a join needs aliases to
        // keep both.
        for (int column = 0; column < columnCount; ++column)
            row.insert(columnNames.at(column), columnValue(statement, column));
        result.rows.append(row);
    }
    // A failure midway discards the rows read so far, so a partial result is never returned.
    if (code != SQLITE_DONE)
        return failure(sql, code & 0xff, QString::fromUtf8(sqlite3_errmsg(m_db)));
    return result;
}
