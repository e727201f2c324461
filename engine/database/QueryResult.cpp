/*
 * Builds failed results and sorts their error codes into passing trouble and damage, every failure
 * being exactly one of the two.
 */
#include "QueryResult.h"

#include <sqlite3.h>

QueryResult QueryResult::failure(int errorCode, const QString& errorMessage)
{
    QueryResult result;
    result.errorCode = errorCode;
    result.errorMessage = errorMessage;
    return result;
}

bool QueryResult::isTransientFailure() const
{
    // These are primary codes: an extended one must be cut to its low byte before it is stored, or
    // it counts as damage.
    switch (errorCode) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

bool QueryResult::isDamage() const
{
    return !ok() && !isTransientFailure();
}
