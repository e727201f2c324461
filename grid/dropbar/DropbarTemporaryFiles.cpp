#include "DropbarTemporaryFiles.h"

#include "grid/dropbar/DropbarStacks.h"
#include "platform/core/Logging.h"
#include "platform/core/NativePath.h"
#include "platform/os/DirectoryLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace DropbarTemporaryFiles {

namespace {

const char kPromiseFailure[] = "Error deleting temp file promise directory at path %1\n%2";
const char kActionOutputFailure[] = "Error deleting action output directory at path %1\n%2";
const char kSavedTextFailure[] = "Error deleting saved text file at path %1\n%2";

bool lstatPath(const QString& path, struct stat* status)
{
    return ::lstat(QFile::encodeName(path).constData(), status) == 0;
}

// The guarded folder's real path; empty when it is missing, not a folder, or a link (whose target
// could be any folder of the user's).
QString realGuardedFolder(const QString& folder)
{
    struct stat status
    {
    };
    if (folder.isEmpty() || !lstatPath(folder, &status) || !S_ISDIR(status.st_mode))
        return {};
    return QFileInfo(folder).canonicalFilePath();
}

// The path is cleaned first and every check and the deletion work on the cleaned path, so what is
// checked is what is deleted.
QString cleanAbsolutePath(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether the entry (a clean absolute path) lies directly in the guarded folder once every link on the way is resolved;
// the entry itself is not resolved, so a link named like one of ours is only ever a link.
bool liesDirectlyIn(const QString& path, const QString& guardedFolder)
{
    const QString realFolder = realGuardedFolder(guardedFolder);
    if (realFolder.isEmpty())
        return false;
    const QFileInfo entry(path);
    const QString name = entry.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QString realParent = QFileInfo(entry.absolutePath()).canonicalFilePath();
    return !realParent.isEmpty() && realParent == realFolder;
}

bool removeEntry(const QString& path, const char* failureText)
{
    std::error_code error;
    std::filesystem::remove_all(nativePath(path), error);
    if (error) {
        qCWarning(lcGrid).noquote()
            << QString::fromLatin1(failureText).arg(path, QString::fromLocal8Bit(error.message()));
        return false;
    }
    return true;
}

bool removeUniqueSubfolder(const QString& givenFolder,
                           const QString& guardedFolder,
                           const QString& prefix,
                           const char* failureText)
{
    const QString folder = cleanAbsolutePath(givenFolder);
    const QString name = QFileInfo(folder).fileName();
    if (!name.startsWith(prefix) || !DropbarStacks::isValidUuid(name.mid(prefix.size())))
        return false;
    struct stat status
    {
    };
    if (!lstatPath(folder, &status) || !S_ISDIR(status.st_mode) || !liesDirectlyIn(folder, guardedFolder))
        return false;
    return removeEntry(folder, failureText);
}

void emptyFolder(const QString& folder, const char* failureText)
{
    struct stat status
    {
    };
    if (folder.isEmpty() || !lstatPath(folder, &status))
        return;
    if (!S_ISDIR(status.st_mode)) {
        qCWarning(lcGrid).noquote() << QStringLiteral("Not emptying %1: it is a link or not a folder").arg(folder);
        return;
    }
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        removeEntry(folder + QLatin1Char('/') + entry, failureText);
}

} // namespace

bool removeTempPromiseFileDirIfNeeded(const QString& folder)
{
    return removeUniqueSubfolder(folder, DirectoryLocations::filePromiseDirectory(), QStringLiteral("QbFilePromise-"),
                                 kPromiseFailure);
}

bool removeActionOutputFileDirIfNeeded(const QString& folder)
{
    return removeUniqueSubfolder(folder, DirectoryLocations::actionOutputDirectory(), QStringLiteral("QbActionOutput-"),
                                 kActionOutputFailure);
}

bool removeSavedTextFileIfNeeded(const QString& givenPath)
{
    const QString path = cleanAbsolutePath(givenPath);
    struct stat status
    {
    };
    if (path.isEmpty() || !lstatPath(path, &status) || !S_ISREG(status.st_mode)
        || !liesDirectlyIn(path, DirectoryLocations::savedTextDirectory()))
        return false;
    return removeEntry(path, kSavedTextFailure);
}

void emptyPromisedFilesDirectory()
{
    emptyFolder(DirectoryLocations::filePromiseDirectory(), kPromiseFailure);
}

void emptySavedTextDirectory()
{
    emptyFolder(DirectoryLocations::savedTextDirectory(), kSavedTextFailure);
}

} // namespace DropbarTemporaryFiles
