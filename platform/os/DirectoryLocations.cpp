#include "DirectoryLocations.h"

#include "platform/core/Logging.h"
#include "platform/os/ResourceLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace DirectoryLocations {

namespace {

const QString kSupportFolderName = QStringLiteral("Quillbin");
const QString kPromisedFilesName = QStringLiteral("Promised Files");
const QString kActionOutputsName = QStringLiteral("Action Outputs");
const QString kSavedTextName = QStringLiteral("Saved Text");

// A uuid clash is practically impossible, but a bound keeps a broken random source from spinning forever.
constexpr int kUniqueNameAttempts = 16;

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString supportPath()
{
    return dataHome() + QLatin1Char('/') + kSupportFolderName;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder and those missing above it, as "mkdir -p" does, with the system's reason when it
// cannot. Written on the system calls rather than std::filesystem, whose code would otherwise be
// loaded at every start for this alone.
bool makePath(const QString& path, QString* error, mode_t mode = 0777)
{
    const QByteArray native = QFile::encodeName(path);
    const auto fail = [&](int code) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1: %2").arg(path, errnoText(code));
        return false;
    };
    for (qsizetype end = native.indexOf('/', 1);; end = native.indexOf('/', end + 1)) {
        const QByteArray folder = end < 0 ? native : native.left(end);
        if (!folder.isEmpty() && ::mkdir(folder.constData(), mode) != 0 && errno != EEXIST)
            return fail(errno);
        if (end < 0)
            break;
    }
    // An existing name says nothing of its kind: a file may stand where the folder belongs.
    struct stat status = {};
    if (::stat(native.constData(), &status) != 0)
        return fail(errno);
    if (!S_ISDIR(status.st_mode))
        return fail(ENOTDIR);
    if (error)
        error->clear();
    return true;
}

enum class LinkPolicy { Refuse, Follow };

// The folder is created 0700 from the start, so it is never readable by others, not even briefly.
bool makePrivateFolder(const QString& path, LinkPolicy links, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1: %2").arg(path, errnoText(errno));
        return false;
    }
    struct stat status
    {
    };
    const int found
        = links == LinkPolicy::Follow ? ::stat(native.constData(), &status) : ::lstat(native.constData(), &status);
    if (found != 0 || !S_ISDIR(status.st_mode)) {
        if (error)
            *error = QStringLiteral("%1 exists and is not a folder").arg(path);
        return false;
    }
    // A folder left by an older installation may be open to others.
    if ((status.st_mode & 07777) != S_IRWXU && ::chmod(native.constData(), S_IRWXU) != 0) {
        if (error)
            *error = QStringLiteral("Cannot make the folder %1 private: %2").arg(path, errnoText(errno));
        return false;
    }
    if (error)
        error->clear();
    return true;
}

// The support folder holds the user's texts (saved Drop Bar text, promised files, thumbnails, icons),
// so it is the user's alone, and everything inside is closed to others whatever its own mode. A user
// may have put a link to another disk in its place.
bool makeSupportFolder(QString* error)
{
    return makePath(dataHome(), error) && makePrivateFolder(supportPath(), LinkPolicy::Follow, error);
}

// `path` and its parents, the support folder among them private, and so is every folder made inside it.
bool makeSupportPath(const QString& path, QString* error)
{
    return makeSupportFolder(error) && makePath(path, error, S_IRWXU);
}

// mkdir fails when the name exists, so the folder returned is always a new one of ours.
QString makeUniqueFolder(const QString& parent, const QString& prefix, QString* error)
{
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const QString path = parent + QLatin1Char('/') + prefix + UUIDGenerator::uuid();
        if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0)
            return path;
        if (errno != EEXIST) {
            *error = QStringLiteral("Cannot create the folder %1: %2").arg(path, errnoText(errno));
            return {};
        }
    }
    *error = QStringLiteral("No unused folder name found in %1").arg(parent);
    return {};
}

// QDir::tempPath() is empty while TMPDIR names a folder that does not exist yet.
QString temporaryFolder()
{
    const QString path = QDir::tempPath();
    if (!path.isEmpty())
        return path;
    const QString named = qEnvironmentVariable("TMPDIR");
    return named.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(named);
}

QString uniqueSupportSubdirectory(const QString& parentName, const QString& prefix, const char* failureText)
{
    QString error;
    const QString parent = findOrCreateApplicationSupportSubdirectory(parentName, &error);
    const QString path = parent.isEmpty() ? QString() : makeUniqueFolder(parent, prefix, &error);
    if (path.isEmpty())
        qCWarning(lcPlatform).noquote() << QString::fromLatin1(failureText).arg(error);
    return path;
}

QString supportSubdirectoryPath(const QString& name)
{
    const QString support = applicationSupportDirectory();
    return support.isEmpty() ? QString() : support + QLatin1Char('/') + name;
}

void createSupportSubdirectory(const QString& name, const char* failureText)
{
    if (QFileInfo(supportPath() + QLatin1Char('/') + name).isDir())
        return;
    QString error;
    if (findOrCreateApplicationSupportSubdirectory(name, &error).isEmpty())
        qCWarning(lcPlatform).noquote() << QString::fromLatin1(failureText).arg(error);
}

} // namespace

QString applicationSupportDirectory()
{
    QString error;
    const QString path = findOrCreateApplicationSupportSubdirectory({}, &error);
    if (path.isEmpty())
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Unable to find or create application support directory:\n%1").arg(error);
    return path;
}

QString findOrCreateApplicationSupportSubdirectory(const QString& component, QString* error)
{
    if (dataHome().isEmpty()) {
        if (error)
            *error = QStringLiteral("No path found for directory in domain.");
        return {};
    }
    const QString path = component.isEmpty() ? supportPath() : supportPath() + QLatin1Char('/') + component;
    return makeSupportPath(path, error) ? path : QString();
}

QString userActionsDirectory()
{
    const QString path = supportPath() + QStringLiteral("/Actions");
    QString error;
    if (!makeSupportPath(path, &error))
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error creating userActionsDirectory directory at: %1\n%2").arg(path, error);
    return path;
}

QString iconsDirectory(QString* error)
{
    const QString path = supportPath() + QStringLiteral("/Icons");
    makeSupportPath(path, error);
    return path;
}

// Task description files carry the actions' secrets, so their folder is the user's alone.
QString tasksDirectory(QString* error)
{
    const QString path = supportPath() + QStringLiteral("/Tasks");
    if (makeSupportFolder(error))
        makePrivateFolder(path, LinkPolicy::Refuse, error);
    return path;
}

QString userSoundsDirectory()
{
    return supportPath() + QStringLiteral("/Sounds");
}

QString gridDatabasePath()
{
    return supportSubdirectoryPath(QStringLiteral("Actions.qbdb"));
}

QString filePromiseDirectory()
{
    return supportSubdirectoryPath(kPromisedFilesName);
}

QString actionOutputDirectory()
{
    return supportSubdirectoryPath(kActionOutputsName);
}

QString savedTextDirectory()
{
    return supportSubdirectoryPath(kSavedTextName);
}

void createFilePromiseDirectory()
{
    createSupportSubdirectory(kPromisedFilesName, "Unable to find or create promised files directory:\n%1");
}

void createSavedTextDirectory()
{
    createSupportSubdirectory(kSavedTextName, "Unable to find or create Drop Bar saved text files directory:\n%1");
}

QString uniquePromisedFilesSubDirectory()
{
    return uniqueSupportSubdirectory(kPromisedFilesName, QStringLiteral("QbFilePromise-"),
                                     "Unable to find or create unique promised files directory:\n%1");
}

QString uniqueActionOutputFilesSubDirectory()
{
    return uniqueSupportSubdirectory(kActionOutputsName, QStringLiteral("QbActionOutput-"),
                                     "Unable to find or create unique action output files directory:\n%1");
}

// The temporary folder is shared by every user of the machine, so the folder is made private and is
// never one that someone else created first.
QString temporaryDirectory()
{
    return temporaryFolder();
}

QString uniqueTemporaryDirectory()
{
    const QString parent = temporaryFolder();
    QString error;
    const QString path
        = makePath(parent, &error) ? makeUniqueFolder(parent, QStringLiteral("Quillbin-"), &error) : QString();
    if (path.isEmpty()) {
        const QString url = QUrl::fromLocalFile(parent + QStringLiteral("/Quillbin-")).toString();
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error creating unique temporary directory with URL %1\n%2").arg(url, error);
    }
    return path;
}

QString internalActionsDirectory()
{
    return ResourceLocations::shareDirectory() + QStringLiteral("/Actions");
}

QString internalScriptsDirectory()
{
    return ResourceLocations::resourcesDirectory() + QStringLiteral("/Scripts");
}

QString desktopOrHomeDirectory()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString shareExtensionSupportDirectory()
{
    return dataHome() + QStringLiteral("/QuillbinShare");
}

QString previousVersionSupportDirectory()
{
    return dataHome() + QStringLiteral("/Quillbin 3");
}

QString previousVersionPreferencesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillbin 3/com.velmora.Quillbin3.plist");
}

QString masLibraryDir()
{
    const QString configured = qEnvironmentVariable("QUILLBIN_STORE_EDITION_LIBRARY");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.var/app/com.velmora.Quillbin4/Library");
}

QString masApplicationSupportDir()
{
    return masLibraryDir() + QStringLiteral("/Application Support/Quillbin");
}

} // namespace DirectoryLocations
