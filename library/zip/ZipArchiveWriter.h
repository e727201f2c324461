#pragma once

#include <QString>
#include <QStringList>

// Writes zip archives through minizip, with default compression and no password, for uploading a
// drop as one file. Entries are stored as written on Unix with their permissions, names in UTF-8,
// so the archive reads back through ZipArchive. Usable from any thread.
namespace ZipArchiveWriter {

// The folder's entries at the archive's root (the folder itself is not an entry), hidden ones
// included, empty folders kept. Links to folders are left out, so a loop of links cannot recur, and
// so are sockets, pipes and devices, which have no content to store.
bool createArchiveWithContentsOfFolder(const QString& archivePath, const QString& folder);
// Each file at the archive's root under its own name.
bool createArchiveWithFiles(const QString& archivePath, const QStringList& files);

} // namespace ZipArchiveWriter
