#pragma once

#include "builtin_actions/sftp/SFTPFile.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What an upload sends and where, worked out without a connection.
namespace SFTPUploadPlan {

// The dropped item's own entry, then, for a folder, everything below it depth first (each folder
// before its contents), hidden items and everything below a hidden folder left out. Items whose
// properties cannot be read are left out with a log line.
QList<SFTPFile> planEntries(const QString& droppedPath);
// One entry, its remote path relative to the dropped item's parent folder; nothing when the
// item's properties cannot be read.
std::optional<SFTPFile> fileEntry(const QString& basePath, const QString& itemPath);

// "remote_path" without one trailing "/", trimmed, and with "/" appended unless empty.
QString remoteFolder(const QVariantMap& variables);
// One item: its name cut at the first "." + ".zip"; several: "files.zip".
QString archiveName(const QStringList& droppedPaths);
// The address of the only uploaded item under "root_url"; nothing without a text "root_url".
std::optional<QString> resultURL(const QVariantMap& variables, const QString& localPath);

} // namespace SFTPUploadPlan
