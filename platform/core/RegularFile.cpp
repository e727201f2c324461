/*
 * Opens a path only when it leads to an ordinary file, checking the status both before the open
 * and on the descriptor obtained.
 */
#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

bool isRegularFile(const QString& path)
{
    struct stat status
    {
    };
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::unique_ptr<QFile> openForReading(const QString& path)
{
    if (!isRegularFile(path))
        return nullptr;
    int fd;
    do {
        // O_NONBLOCK keeps a pipe from waiting for a writer, and O_NOCTTY keeps a terminal from
        // becoming the controlling one.
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    struct stat status
    {
    };
    auto file = std::make_unique<QFile>();
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace RegularFile
