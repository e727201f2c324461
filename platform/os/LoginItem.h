#pragma once

#include <QString>

// Starting a program when the user logs in, through the freedesktop autostart entry
// $XDG_CONFIG_HOME/autostart/quillbin.desktop that every desktop session reads.
namespace LoginItem {

QString autostartEntryPath();

// Writes the entry that starts `program` (an absolute path) at login, or removes it. False, with
// *error set, when the entry could not be written or removed; a missing entry counts as removed.
bool setEnabled(bool enabled, const QString& program, QString* error = nullptr);

// The program path as one argument of an Exec line: quoted, with the characters the quoting and the
// desktop file's own string escapes reserve escaped, so any path survives both levels of unescaping.
QString execArgument(const QString& program);

} // namespace LoginItem
