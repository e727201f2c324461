/*
 * Chooses the Trash for an item by comparing device numbers, and makes its folders on the way. An
 * item on the home Trash's device goes there, and a failure to make those folders ends the search.
 * Otherwise the top of the item's file system is found, and a failure in the shared Trash there
 * falls through to the user's own one beside it.
 */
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

bool statPath(const QString& path, struct stat* status)
{
    return ::stat(QFile::encodeName(path).constData(), status) == 0;
}

enum class Links { Refused, Followed };

// A folder of the Trash is this user's alone. On a shared file system a link there could lead the
// items anywhere, so it is refused; the home Trash may be a link the user made.
bool makePrivateFolder(const QString& path, Links links, QString* error)
{
    struct stat status
    {
    };
    // With Refused a link is seen as a link, and so fails the folder check below.
    const bool found = links == Links::Followed ? statPath(path, &status) : lstatPath(path, &status);
    if (!found) {
        // Only a missing folder is made; other errors, such as a denied search, are reported as
        // they are.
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

// The outer folder comes first because mkdir does not make missing parents. The first failure
// stops the chain, so the error is the one that mattered.
bool makeTrashFolders(const QString& trash, Links links, QString* error)
{
    return makePrivateFolder(trash, links, error) && makePrivateFolder(trash + QStringLiteral("/files"), links, error)
        && makePrivateFolder(trash + QStringLiteral("/info"), links, error);
}

// The highest folder above the item on the item's own file system: where that file system is mounted.
QString topDirectory(const QString& path, dev_t device)
{
    // For /mnt/usb/docs/a.txt on a disk mounted at /mnt/usb, the walk starts at /mnt/usb/docs and
    // stops at /mnt/usb, since /mnt is on another device.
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
    const QString homeTrash = dataHome + QStringLiteral("/Trash");
    struct stat home
    {
    };
    // The Trash is asked first, as it may be a link to another file system; while it does not
    // exist yet, the data folder's device stands for it.
    if (QDir().mkpath(dataHome) && (statPath(homeTrash, &home) || statPath(dataHome, &home))
        && home.st_dev == item.st_dev) {
        if (!makeTrashFolders(homeTrash, Links::Followed, error))
            return std::nullopt;
        return TrashDirectory(homeTrash, QString());
    }

    const QString top = topDirectory(path, item.st_dev);
    const QString uid = QString::number(::getuid());
    const QString shared = (top == QLatin1String("/") ? QString() : top) + QStringLiteral("/.Trash");
    struct stat sharedStatus
    {
    };
    // The sticky bit keeps users from removing or renaming each other's folders in the shared one.
    if (lstatPath(shared, &sharedStatus) && S_ISDIR(sharedStatus.st_mode) && (sharedStatus.st_mode & S_ISVTX)) {
        QString ignored;
        if (makeTrashFolders(shared + QLatin1Char('/') + uid, Links::Refused, &ignored))
            return TrashDirectory(shared + QLatin1Char('/') + uid, top);
    }
    // For user 1000 on that disk this is /mnt/usb/.Trash-1000.
    const QString own = shared + QLatin1Char('-') + uid;
    if (!makeTrashFolders(own, Links::Refused, error))
        return std::nullopt;
    return TrashDirectory(own, top);
}

QString TrashDirectory::originalPath(const QString& path) const
{
    if (m_topDirectory.isEmpty())
        return path;
    // With the top at /mnt/usb, /mnt/usb/docs/a.txt becomes docs/a.txt.
    return QDir(m_topDirectory).relativeFilePath(path);
}
