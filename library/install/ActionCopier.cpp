/*
 * Copies an action item by item with system calls, and removes one again. copyItem looks at each
 * item with lstat, hands regular files to copyFile and calls itself for the entries of a folder,
 * stopping at the first failure. Nothing is rolled back here, so a failed copy can leave a partial
 * destination behind, which removeItem can clear.
 */
#include "ActionCopier.h"

#include "platform/os/FileDescriptor.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ActionCopier {

namespace {

// Reads errno, so it must be called right after the failing call, before another one can change
// it.
QString systemError(const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

bool copyFile(const QString& source, const QString& destination, mode_t mode, QString* error)
{
    // O_NOFOLLOW refuses a link that took the file's place after copyItem's lstat.
    const FileDescriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.isValid()) {
        *error = systemError(source);
        return false;
    }
    // The user's alone like the folder of actions, a script still runnable when the source was; never set-id.
    const mode_t created = S_IRUSR | S_IWUSR | ((mode & 0111) != 0 ? S_IXUSR : 0);
    // O_EXCL makes an existing destination an error, so nothing is overwritten. A source mode of
    // 0755 gives 0700 here, and 0644 gives 0600.
    FileDescriptor out(::open(QFile::encodeName(destination).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, created));
    if (!out.isValid()) {
        *error = systemError(destination);
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t read = ::read(in.get(), buffer, sizeof buffer);
        if (read == 0)
            break;
        if (read < 0) {
            if (errno == EINTR)
                continue;
            *error = systemError(source);
            ok = false;
            break;
        }
        if (!out.writeAll(buffer, std::size_t(read))) {
            *error = systemError(destination);
            ok = false;
            break;
        }
    }
    // Closed after a failure too, but its own error counts only when nothing failed before, so the
    // first message is kept.
    if (!out.close() && ok) {
        *error = systemError(destination);
        ok = false;
    }
    return ok;
}

} // namespace

bool copyItem(const QString& source, const QString& destination, QString* error)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(source).constData(), &status) != 0) {
        *error = systemError(source);
        return false;
    }
    if (S_ISREG(status.st_mode))
        return copyFile(source, destination, status.st_mode, error);
    if (!S_ISDIR(status.st_mode)) {
        *error = QStringLiteral("%1 is a link or a special file, which an action may not hold").arg(source);
        return false;
    }
    // An existing folder makes mkdir fail, so a copy is never merged into older contents.
    if (::mkdir(QFile::encodeName(destination).constData(), S_IRWXU) != 0) {
        *error = systemError(destination);
        return false;
    }
    // The System filter also lists broken links and special files, so copyItem refuses them
    // instead of leaving them out unnoticed.
    const QStringList names
        = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!copyItem(source + QLatin1Char('/') + name, destination + QLatin1Char('/') + name, error))
            return false;
    }
    return true;
}

bool removeItem(const QString& path, QString* error)
{
    struct stat status
    {
    };
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &status) != 0) {
        // An item that is already gone counts as removed.
        if (errno == ENOENT)
            return true;
        *error = systemError(path);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        // Qt removes links inside the folder as links; it never descends through them.
        if (QDir(path).removeRecursively())
            return true;
        *error = QStringLiteral("%1: not every item of the folder could be removed").arg(path);
        return false;
    }
    if (::unlink(native.constData()) == 0)
        return true;
    *error = systemError(path);
    return false;
}

} // namespace ActionCopier
