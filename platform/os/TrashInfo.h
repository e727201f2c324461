#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The ".trashinfo" file that records where a trashed item came from, as the freedesktop Trash
// specification writes it and file managers read it to list and restore the item.
namespace TrashInfo {

// The file's text. `originalPath` is the item's absolute path, or its path from the top of its file
// system for a Trash there; it is written percent-encoded as a URL path, so spaces, "#", "%", non-ASCII
// letters and line breaks in a name survive. The deletion date is in local time.
QByteArray contents(const QString& originalPath, const QDateTime& deletionDate);

} // namespace TrashInfo
