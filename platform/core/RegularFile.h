#pragma once

#include <QFile>
#include <QString>

#include <memory>

// Reading a file a user named, for a preview or a thumbnail: only an ordinary file is read. A named
// pipe blocks its reader until a writer comes, a device never ends and a socket cannot be opened, so
// each of them would hang or exhaust whoever reads it; the kind is decided before anything is opened.
namespace RegularFile {

// Whether the path leads (through links) to an ordinary file; looks at nothing but its status.
bool isRegularFile(const QString& path);
// The file open for reading; nothing when it is no ordinary file or cannot be opened. The open never
// waits: a pipe put in the file's place meanwhile is found by the open file's status and refused.
std::unique_ptr<QFile> openForReading(const QString& path);

} // namespace RegularFile
