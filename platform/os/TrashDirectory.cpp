#include "TrashDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool lstatPath(const QString& path, struct stat* status)
{
    return ::lstat(QFile::encodeName(path).constData(), status) == 0;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A folder of the Trash is this user's alone, and a link there could lead the items anywhere.
bool makePrivateFolder(const QString& path, QString* error)
{
    struct stat status
    {
    };
    if (!lstatPath(path, &status)) {
        if (errno != ENOENT || ::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
            *error = QStringLiteral("Cannot make %1: %2").arg(path, systemError());
            return false;
        }
        return true;
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
        *error = QStringLiteral("%1 is not a folder of this user's").arg(path);
        return false;
    }
    return true;
}

bool makeTrashFolders(const QString& trash, QString* error)
{
    return makePrivateFolder(trash, error) && makePrivateFolder(trash + QStringLiteral("/files"), error)
        && makePrivateFolder(trash + QStringLiteral("/info"), error);
}

// The highest folder above the item on the item's own file system: where that file system is mounted.
QString topDirectory(const QString& path, dev_t device)
{
    QString top = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    struct stat status
    {
    };
    while (top != QLatin1String("/")) {
        const QString parent = QFileInfo(top).absolutePath();
        if (!lstatPath(parent, &status) || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

} // namespace

TrashDirectory::TrashDirectory(const QString& path, const QString& topDirectory)
    : m_path(path)
    , m_topDirectory(topDirectory)
{
}

std::optional<TrashDirectory> TrashDirectory::forItem(const QString& path, QString* error)
{
    struct stat item
    {
    };
    if (!lstatPath(path, &item)) {
        *error = systemError();
        return std::nullopt;
    }

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    struct stat home
    {
    };
    if (QDir().mkpath(dataHome) && lstatPath(dataHome, &home) && home.st_dev == item.st_dev) {
        const QString trash = dataHome + QStringLiteral("/Trash");
        if (!makeTrashFolders(trash, error))
            return std::nullopt;
        return TrashDirectory(trash, QString());
    }

    const QString top = topDirectory(path, item.st_dev);
    const QString uid = QString::number(::getuid());
    const QString shared = (top == QLatin1String("/") ? QString() : top) + QStringLiteral("/.Trash");
    struct stat sharedStatus
    {
    };
    if (lstatPath(shared, &sharedStatus) && S_ISDIR(sharedStatus.st_mode) && (sharedStatus.st_mode & S_ISVTX)) {
        QString ignored;
        if (makeTrashFolders(shared + QLatin1Char('/') + uid, &ignored))
            return TrashDirectory(shared + QLatin1Char('/') + uid, top);
    }
    const QString own = shared + QLatin1Char('-') + uid;
    if (!makeTrashFolders(own, error))
        return std::nullopt;
    return TrashDirectory(own, top);
}

QString TrashDirectory::originalPath(const QString& path) const
{
    if (m_topDirectory.isEmpty())
        return path;
    return QDir(m_topDirectory).relativeFilePath(path);
}
