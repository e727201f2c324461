#pragma once

#include <QString>

class QSaveFile;

// Folders that hold the user's data (the settings' folder, the share helper's) are the user's alone,
// and so is everything in them: folders 0700, files without any access for others.
namespace PrivateDirectory {

// Makes the folder with its parents; the folder itself is 0700 from its creation and made so when
// it was there before. A link in its place is followed: the user may keep the folder elsewhere.
// False with *error set when it cannot.
bool make(const QString& path, QString* error);

// Opens the file for writing, readable and writable by the user alone whether it is new or replaces
// one an older version left open: a new file would otherwise take the umask's 0644 and a replaced one
// its old mode.
bool openForWriting(QSaveFile& file);

// Closes an existing folder and everything below it to others, as an older version may have left
// them: folders become 0700, files lose every permission of the group and others. Links are left
// as they are and never followed below the folder. Nothing to do when it is missing; each failure is
// a log line.
void tighten(const QString& path);

} // namespace PrivateDirectory
