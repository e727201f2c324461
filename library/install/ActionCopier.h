#pragma once

#include <QString>

// Copies and removes installed actions. Links are never followed: an action is plain files and
// folders only, so a link (or a device or pipe) inside an item refuses the copy.
namespace ActionCopier {

// Copies the file or folder to a destination that must not exist yet; false (and *error) when any
// part fails, in which case the caller removes what was written.
bool copyItem(const QString& source, const QString& destination, QString* error);

// Removes a file or link (never what it points to), or a folder with everything in it.
bool removeItem(const QString& path, QString* error);

} // namespace ActionCopier
