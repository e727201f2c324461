#pragma once

#include <QDateTime>
#include <QString>

// Keeps a damaged database instead of deleting it: the file moves to "<name>.corrupt-<timestamp>" in
// its folder, and any journal SQLite left beside it moves with it, so that a new database made at
// the old name never picks up the old file's journal.
class DamagedDatabaseFiles
{
public:
    // The path the file now has, or empty when it could not be moved (*error set) or was not there
    // (*error empty). *error is also set when the file moved but a journal could neither move nor go:
    // no new database may then be made at the old name.
    static QString setAside(const QString& path, const QDateTime& now, QString* error);
};
