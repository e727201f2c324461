#include "TrashInfo.h"

#include <QFile>

namespace TrashInfo {

QByteArray contents(const QString& originalPath, const QDateTime& deletionDate)
{
    // Every byte but the unreserved characters and "/" is escaped, as GLib's file managers write it.
    return QByteArrayLiteral("[Trash Info]\nPath=") + QFile::encodeName(originalPath).toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=")
        + deletionDate.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")).toLatin1() + '\n';
}

} // namespace TrashInfo
