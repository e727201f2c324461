/*
 * Installs a copy in two stages: the copier fills a hidden sibling of the destination, then
 * renames bring it to its real name. placeCopy drives the order and cleans up, while swapIntoPlace
 * chooses the rename that fits the file system and tells where an earlier copy ended up. That
 * earlier copy is deleted last, after the new one is in place.
 */
#include "ActionPlacement.h"

#include "library/install/ActionCopier.h"
#include "platform/os/DirectoryLocations.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Reads errno, so it has to run before any other call can change it.
QString systemError(const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
bool exists(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A hidden name beside the destination, which the catalogue never lists.
QString hiddenSibling(const QString& destination, const QString& purpose)
{
    // Staying in the same folder keeps the renames within one directory. "/a/Foo" gives
    // "/a/.Foo.installing-" and a fresh UUID.
    const QFileInfo info(destination);
    return info.absolutePath() + QStringLiteral("/.%1.%2-%3").arg(info.fileName(), purpose, UUIDGenerator::uuid());
}

} // namespace

ActionPlacement::ActionPlacement(Copier copier)
    : m_copier(std::move(copier))
{
}

bool ActionPlacement::placeCopy(const QString& source,
                                const QString& destination,
                                QString* error,
                                QString* leftoverError) const
{
    const QString staged = hiddenSibling(destination, QStringLiteral("installing"));
    bool copied = false;
    // Each failed attempt removes its partial result, since the copier expects a destination that
    // does not exist. The removal's own error is kept apart so that it cannot replace the copier's
    // message.
    for (int attempt = 0; attempt < kCopyAttempts && !copied; ++attempt) {
        copied = m_copier(source, staged, error);
        QString removalError;
        if (!copied)
            ActionCopier::removeItem(staged, &removalError);
    }
    if (!copied)
        return false;

    QString replaced;
    if (!swapIntoPlace(staged, destination, error, &replaced)) {
        QString removalError;
        ActionCopier::removeItem(staged, &removalError);
        return false;
    }
    if (!replaced.isEmpty())
        ActionCopier::removeItem(replaced, leftoverError);
    return true;
}

bool ActionPlacement::swapIntoPlace(const QString& staged,
                                    const QString& destination,
                                    QString* error,
                                    QString* replaced) const
{
    const QByteArray nativeStaged = QFile::encodeName(staged);
    const QByteArray nativeDestination = QFile::encodeName(destination);
    if (!exists(destination)) {
        // NOREPLACE refuses if something has appeared at the destination since the check. EINVAL
        // or ENOSYS means that the flag is not supported, and a plain rename is used.
        if (::renameat2(AT_FDCWD, nativeStaged.constData(), AT_FDCWD, nativeDestination.constData(), RENAME_NOREPLACE)
                == 0
            || ((errno == EINVAL || errno == ENOSYS)
                && ::rename(nativeStaged.constData(), nativeDestination.constData()) == 0))
            return true;
        *error = systemError(destination);
        return false;
    }
    // One atomic exchange where the file system offers it: the old copy ends up under the staged name.
    if (::renameat2(AT_FDCWD, nativeStaged.constData(), AT_FDCWD, nativeDestination.constData(), RENAME_EXCHANGE)
        == 0) {
        *replaced = staged;
        return true;
    }
    // Other errors are real failures, not a missing exchange feature, so the two renames are not
    // tried.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *error = systemError(destination);
        return false;
    }
    // Otherwise two renames; the old copy goes back when the second one fails.
    const QString aside = hiddenSibling(destination, QStringLiteral("replaced"));
    const QByteArray nativeAside = QFile::encodeName(aside);
    if (::rename(nativeDestination.constData(), nativeAside.constData()) != 0) {
        *error = systemError(destination);
        return false;
    }
    // The message is built before the old copy is moved back, because that rename may change
    // errno.
    if (::rename(nativeStaged.constData(), nativeDestination.constData()) != 0) {
        *error = systemError(destination);
        ::rename(nativeAside.constData(), nativeDestination.constData());
        return false;
    }
    *replaced = aside;
    return true;
}
