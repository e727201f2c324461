#include "TemporaryWorkFolder.h"

#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFolderPrefix = QStringLiteral("Quillbin-");

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Qt removes links inside the folder as links; it never descends through them.
void removeFolder(const QString& path)
{
    if (!QDir(path).removeRecursively())
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error removing temporary folder %1: not every item in it could be removed").arg(path);
}

// The marker of a folder that is ours and no longer in use, opened and locked; invalid otherwise. A
// folder without a marker was made for something else, or by a version that made none.
int lockedAbandonedMarker(const QString& folder)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::getuid())
        return -1;
    const QString marker = folder + QLatin1Char('/') + TemporaryWorkFolder::kMarkerName;
    const int fd = ::open(QFile::encodeName(marker).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<TemporaryWorkFolder> TemporaryWorkFolder::create(QString* error)
{
    const QString path = DirectoryLocations::uniqueTemporaryDirectory();
    if (path.isEmpty()) {
        *error = QStringLiteral("no folder could be made in %1").arg(DirectoryLocations::temporaryDirectory());
        return nullptr;
    }
    // Locked under another name and then given its own, so that a start removing leftovers meanwhile,
    // in this process or another, never finds the marker unlocked.
    const QByteArray marker = QFile::encodeName(path + QLatin1Char('/') + kMarkerName);
    const QByteArray pending = marker + ".new";
    const int fd = ::open(pending.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(pending.constData(), marker.constData()) != 0) {
        *error = QStringLiteral("the folder %1 could not be marked as in use: %2").arg(path, errnoText());
        if (fd >= 0)
            ::close(fd);
        removeFolder(path);
        return nullptr;
    }
    return std::unique_ptr<TemporaryWorkFolder>(new TemporaryWorkFolder(path, fd));
}

TemporaryWorkFolder::TemporaryWorkFolder(QString path, int markerDescriptor)
    : m_path(std::move(path))
    , m_marker(markerDescriptor)
{
}

// Removed while the lock is still held, so that no start takes it for an abandoned one meanwhile.
TemporaryWorkFolder::~TemporaryWorkFolder()
{
    removeFolder(m_path);
}

void TemporaryWorkFolder::removeAbandoned()
{
    const QDir parent(DirectoryLocations::temporaryDirectory());
    const QStringList names
        = parent.entryList({kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = parent.filePath(name);
        const FileDescriptor marker(lockedAbandonedMarker(folder));
        if (marker.isValid())
            removeFolder(folder);
    }
}
