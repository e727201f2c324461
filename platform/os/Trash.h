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
int moveToTrash(const QStringList& paths);

// What to open to show the Trash: "trash:///" when the desktop has an application for that scheme
// (the file manager's view of every Trash), else the home Trash's folder of files when it exists.
std::optional<QString> trashLocationForOpening();

} // namespace Trash
