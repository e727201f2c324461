/*
 * Tells whether a path lies on a network file system by finding its mount in the kernel's mount
 * table and looking the type up in a fixed set. The path is made canonical first, because mount
 * points are compared as plain text and a symbolic link may lead into another mount. A path that
 * does not resolve or a table that cannot be read gives nullopt, while a type outside the set
 * gives false.
 */
#include "NetworkVolumes.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

namespace {

// mountinfo writes blanks, tabs, line feeds and backslashes in paths as three octal digits.
QString unescapeMountPath(const QByteArray& field)
{
    const auto isOctal = [](char c) {
        return c >= '0' && c <= '7';
    };
    QByteArray path;
    path.reserve(field.size());
    for (qsizetype index = 0; index < field.size(); ++index) {
        // For "\040" the digits 040 are read as octal, giving 32, a blank. A backslash without
        // three octal digits after it is kept as it stands.
        if (field.at(index) == '\\' && index + 3 < field.size() && isOctal(field.at(index + 1))
            && isOctal(field.at(index + 2)) && isOctal(field.at(index + 3))) {
            path.append(char(field.mid(index + 1, 3).toInt(nullptr, 8)));
            index += 3;
            continue;
        }
        path.append(field.at(index));
    }
    return QFile::decodeName(path);
}

bool holdsPath(const QString& mountPoint, const QString& path)
{
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash keeps /mnt/data from matching /mnt/database.
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

} // namespace

QString NetworkVolumes::fileSystemTypeForPath(const QString& canonicalPath, const QByteArray& mountInfo)
{
    QString bestMountPoint;
    QString bestType;
    bool found = false;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf(QByteArray("-"));
        // The number of optional fields before the lone "-" varies, so the type is taken from the
        // field after it, while the mount point is the fifth. Shorter lines, such as the empty one
        // after the last line feed, are skipped.
        if (fields.size() < 5 || separator < 5 || separator + 1 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountPath(fields.at(4));
        if (!holdsPath(mountPoint, canonicalPath))
            continue;
        // The longest mount point holds the path; of equal ones, the later mount lies on top.
        if (!found || mountPoint.size() >= bestMountPoint.size()) {
            bestMountPoint = mountPoint;
            bestType = QString::fromUtf8(fields.at(separator + 1));
            found = true;
        }
    }
    // Empty when no mount point holds the path, which then counts as not being on a network.
    return bestType;
}

bool NetworkVolumes::isNetworkFileSystemType(const QString& type)
{
    static const QSet<QString> networkTypes = {
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("ncpfs"),
        QStringLiteral("9p"),
        QStringLiteral("afs"),
        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),
        QStringLiteral("davfs"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.gvfsd-fuse"),
    };
    return networkTypes.contains(type);
}

std::optional<bool> NetworkVolumes::isOnNetworkVolume(const QString& path)
{
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalPath.isEmpty())
        return std::nullopt;
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The table is a virtual file of unknown size: read it to its end.
    const QByteArray table = mountInfo.readAll();
    if (table.isEmpty())
        return std::nullopt;
    return isNetworkFileSystemType(fileSystemTypeForPath(canonicalPath, table));
}
