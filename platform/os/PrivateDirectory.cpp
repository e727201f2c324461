#include "PrivateDirectory.h"

#include "platform/core/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace PrivateDirectory {

namespace {

constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kClosedToOthers = S_IRWXG | S_IRWXO;

bool changeMode(const QString& path, mode_t mode, QString* error)
{
    if (::chmod(QFile::encodeName(path).constData(), mode) == 0)
        return true;
    *error = QStringLiteral("Cannot make %1 private: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// The mode the entry gets, or nothing for an entry left as it is (a link, or gone meanwhile).
std::optional<mode_t> privateMode(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return kFolderMode;
    if (S_ISREG(status.st_mode))
        return status.st_mode & 07777 & ~kClosedToOthers;
    return std::nullopt;
}

void tightenEntry(const QString& path)
{
    const std::optional<mode_t> mode = privateMode(path);
    QString error;
    if (mode && !changeMode(path, *mode, &error))
        qCWarning(lcPlatform).noquote() << error;
}

} // namespace

bool make(const QString& path, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), kFolderMode) != 0 && errno != EEXIST) {
        *error
            = QStringLiteral("Cannot create the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat status = {};
    if (::stat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        *error = QStringLiteral("%1 exists and is not a folder").arg(path);
        return false;
    }
    return (status.st_mode & 07777) == kFolderMode || changeMode(path, kFolderMode, error);
}

bool openForWriting(QSaveFile& file)
{
    // The new contents go to a file of the save's own until the commit, so the mode is set before
    // anything is written.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tighten(const QString& path)
{
    // The folder itself may be a link the user made to keep it elsewhere.
    if (!QFileInfo(path).isDir())
        return;
    QString error;
    if (!changeMode(path, kFolderMode, &error)) {
        qCWarning(lcPlatform).noquote() << error;
        return;
    }
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        tightenEntry(entries.next());
}

} // namespace PrivateDirectory
