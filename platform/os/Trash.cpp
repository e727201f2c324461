/*
 * Moves items to the Trash by renaming them, one at a time, so that a failure with one does not
 * stop the rest. For each item the path is made absolute, a TrashDirectory is chosen, a name is
 * claimed by writing the info file, and last the item is renamed to that name. The info file must
 * come first because it reserves the name, and it is removed again when the rename fails.
 */
#include "Trash.h"

#include "platform/core/Logging.h"
#include "platform/core/NativePath.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/TrashDirectory.h"
#include "platform/os/TrashInfo.h"
#include "platform/os/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

namespace {

// Reads errno, so it has to run before another call can change it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// True for a link whose target is gone, too, since such a link can itself be trashed or hold a
// name.
bool existsWithoutFollowing(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(nativePath(path).c_str(), &status) == 0;
}

// The added slash keeps "/a/bc" from counting as within "/a/b".
bool isWithin(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString infoPath(const TrashDirectory& trash, const QString& trashedName)
{
    return trash.infoFolder() + QLatin1Char('/') + trashedName + QStringLiteral(".trashinfo");
}

// Claims a name in the Trash by creating its info file, which no other program then takes, and
// writes the info there: "name", else "name.2", "name.3" and so on. The name, or empty with the reason.
QString claimName(const TrashDirectory& trash, const QString& name, const QByteArray& contents, QString* error)
{
    for (int number = 1; number < 10000; ++number) {
        // The first try is the bare name: if "a.txt" is taken, the next is "a.txt.2".
        const QString trashedName = number == 1 ? name : QStringLiteral("%1.%2").arg(name).arg(number);
        const std::filesystem::path info = nativePath(infoPath(trash, trashedName));
        // O_EXCL makes the check and the creation one step, so two programs claiming the same name
        // cannot both succeed.
        FileDescriptor file(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!file.isValid() && errno == EEXIST)
            continue;
        if (!file.isValid()) {
            *error = QStringLiteral("Cannot write %1: %2").arg(QFile::decodeName(info.c_str()), systemError());
            return {};
        }
        // An item left in the Trash without its info file keeps its name too.
        if (existsWithoutFollowing(trash.filesFolder() + QLatin1Char('/') + trashedName)) {
            ::unlink(info.c_str());
            // Renaming onto that item could silently replace it, so the claim is given up and the
            // next number tried.
            continue;
        }
        // Closing is checked as well, because some file systems report a failed write only then.
        if (!file.writeAll(contents.constData(), std::size_t(contents.size())) || !file.close()) {
            *error = QStringLiteral("Cannot write %1: %2").arg(QFile::decodeName(info.c_str()), systemError());
            ::unlink(info.c_str());
            return {};
        }
        return trashedName;
    }
    *error = QStringLiteral("No free name in the Trash for %1").arg(name);
    return {};
}

// Returns nothing on success and the reason on failure.
std::optional<QString> moveItemToTrash(const QString& givenPath)
{
    // The item itself is never resolved: a link goes to the Trash as a link.
    const QFileInfo given(QDir::cleanPath(QFileInfo(givenPath).absoluteFilePath()));
    const QString name = given.fileName();
    // Only the folder's links are resolved; the result is empty when the folder does not exist.
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    if (name.isEmpty() || folder.isEmpty() || !existsWithoutFollowing(given.filePath()))
        return QStringLiteral("No such file or folder");
    // For an item directly under "/", the folder is dropped so that the path is "/name" and not
    // "//name".
    const QString path = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + name;

    QString error;
    const std::optional<TrashDirectory> trash = TrashDirectory::forItem(path, &error);
    if (!trash)
        return error;
    const QString trashFolder = QFileInfo(trash->filesFolder()).path();
    // Checked both ways: with the Trash at /home/u/.local/share/Trash, this refuses an item in its
    // "files" folder and also /home/u/.local, which cannot be moved into itself.
    if (isWithin(path, trashFolder) || isWithin(trashFolder, path))
        return QStringLiteral("It is the Trash, holds it or lies in it");
    const QByteArray contents = TrashInfo::contents(trash->originalPath(path), QDateTime::currentDateTime());
    const QString trashedName = claimName(*trash, name, contents, &error);
    if (trashedName.isEmpty())
        return error;
    const QString target = trash->filesFolder() + QLatin1Char('/') + trashedName;
    // A rename works only within one file system, which is why the Trash was chosen by the item's
    // own.
    if (std::rename(nativePath(path).c_str(), nativePath(target).c_str()) != 0) {
        // Taken before the unlink, which may overwrite errno.
        error = systemError();
        ::unlink(nativePath(infoPath(*trash, trashedName)).c_str());
        return error;
    }
    return std::nullopt;
}

} // namespace

int moveToTrash(const QStringList& paths, QStringList* failures)
{
    int moved = 0;
    for (const QString& path : paths) {
        if (const std::optional<QString> error = moveItemToTrash(path)) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Error moving item to the Trash at %1\n%2").arg(path, *error);
            if (failures)
                failures->append(path + QStringLiteral(": ") + *error);
        } else {
            ++moved;
        }
    }
    return moved;
}

std::optional<QString> trashLocationForOpening(QString* error)
{
    if (Workspace::defaultApplicationForUrlScheme(QStringLiteral("trash")))
        return QStringLiteral("trash:///");
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    const QString files = trash + QStringLiteral("/files");
    if (QFileInfo(files).isDir())
        return files;
    // A user who never trashed anything has no Trash yet: an empty one, the user's alone, is what
    // there is to show.
    std::error_code made;
    std::filesystem::create_directories(nativePath(files), made);
    // Closing the outer folder to others also shuts them out of "files" inside it, whatever mode
    // that was created with.
    if (!made && ::chmod(nativePath(trash).c_str(), 0700) != 0)
        made = std::error_code(errno, std::generic_category());
    if (!made)
        return files;
    *error = QString::fromLocal8Bit(made.message());
    qCWarning(lcPlatform).noquote() << QStringLiteral("Error making the Trash at %1\n%2").arg(trash, *error);
    return std::nullopt;
}

} // namespace Trash
