#pragma once

#include <QString>
#include <QStringList>

// The hand-off file "sharedfiles.plist": an XML property list of one array of absolute paths, which
// the running application reads when it is opened with "quillbin://openviashare".
namespace SharedPathList {

// Whether XML 1.0 can carry the path at all: most control characters cannot appear in it, even
// escaped, and a list holding one would not parse.
bool canHold(const QString& path);
QByteArray toXml(const QStringList& paths);
// Replaces the file in one step, so the application never reads half a list; false, with *error set,
// when it cannot.
bool write(const QString& filePath, const QStringList& paths, QString* error);

} // namespace SharedPathList
