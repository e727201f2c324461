#pragma once

#include <QList>
#include <QString>

// Files that no preview may read: each would block its reader for ever (a named pipe with no writer),
// never end (/dev/zero), cannot be opened (a socket), is no file (a folder, a link to nothing), or
// is a picture far too large to decode (image bombs: a few kilobytes that promise gigabytes). They
// are made in a folder of the caller's.
namespace HostileFiles {

struct HostileFile
{
    QString name;
    QString path;
};

QList<HostileFile> make(const QString& folder);
// A named pipe that nothing writes to, at the path; false when it could not be made.
bool makeNamedPipe(const QString& path);

} // namespace HostileFiles
