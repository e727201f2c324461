#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The user's Trash, kept as the freedesktop Trash specification says, so that the file manager can
// show and restore what went there.
namespace Trash {

// Moves each item (a link as a link) to the Trash of its file system, with an info file recording
// where it came from; the paths that could not be moved, with their reasons, go to the log. Returns
// how many were moved.
// Each item that stays is logged, and added to *failures as "<path>: <why>" when failures is given.
int moveToTrash(const QStringList& paths, QStringList* failures = nullptr);

// What to open to show the Trash: "trash:///" when the desktop has an application for that scheme
// (the file manager's view of every Trash), else the home Trash's folder of files, made (private to
// the user) when nothing was trashed yet; none, with why in *error, when it cannot be made.
std::optional<QString> trashLocationForOpening(QString* error);

} // namespace Trash
