/*
 * Turns a local file's URL into a small byte record and finds the file again from it, even after a
 * rename within its folder. The record is a marker, a version byte, then the path, device and
 * inode as QDataStream writes them. Reading tries the stored path first and searches its folder
 * only when nothing is there, so a file moved to another folder is not found. Failures give empty
 * data, an empty URL or false.
 */
#include "URLBookmarks.h"

#include "platform/core/Logging.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace URLBookmarks {

namespace {

const QByteArray kMagic = QByteArrayLiteral("QBBM");
constexpr quint8 kVersion = 1;
// Far above any real record; longer data is refused before it is parsed.
constexpr qsizetype kMaximumSize = 64 * 1024;

struct Record
{
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
};

// Looks at a symbolic link itself, not its target, so a bookmark of a link stays with the link.
bool lstatPath(const QString& path, struct stat* status)
{
    return ::lstat(QFile::encodeName(path).constData(), status) == 0;
}

std::optional<Record> decode(const QByteArray& data)
{
    // The last test guarantees a byte after the marker, which the version check then reads.
    if (data.size() > kMaximumSize || !data.startsWith(kMagic) || data.size() <= kMagic.size())
        return std::nullopt;
    if (quint8(data.at(kMagic.size())) != kVersion)
        return std::nullopt;
    QDataStream stream(data.mid(kMagic.size() + 1));
    // Must equal the version set when writing, or the fields could be read differently.
    stream.setVersion(QDataStream::Qt_6_4);
    Record record;
    stream >> record.path >> record.device >> record.inode;
    // Leftover bytes are refused too, and so is a null character, which would cut the path short
    // in the C calls.
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || !QDir::isAbsolutePath(record.path)
        || record.path.contains(QChar(0)))
        return std::nullopt;
    return record;
}

// Renaming keeps the device and inode, so the renamed file is the folder's entry that has them.
QString findRenamed(const Record& record)
{
    const QString folder = QFileInfo(record.path).absolutePath();
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return {};
    QString found;
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // Cheap first filter; the device is known only after the lstat below, and an inode number
        // is unique only within its device.
        if (quint64(entry->d_ino) != record.inode)
            continue;
        const QString candidate = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        struct stat status
        {
        };
        if (lstatPath(candidate, &status) && quint64(status.st_dev) == record.device
            && quint64(status.st_ino) == record.inode) {
            found = candidate;
            break;
        }
    }
    ::closedir(directory);
    return found;
}

} // namespace

QByteArray getBookmarkData(const QUrl& url)
{
    const QString path = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
    struct stat status
    {
    };
    QString error;
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        error = QStringLiteral("Not a local file");
    else if (!lstatPath(path, &status))
        error = QString::fromLocal8Bit(std::strerror(errno));
    if (!error.isEmpty()) {
        qCWarning(lcEngine).noquote()
            << QStringLiteral("Error in getBookmarkDataForURL: %1\nFor URL: %2").arg(error, url.toString());
        return {};
    }
    QByteArray data = kMagic;
    data.append(char(kVersion));
    QByteArray fields;
    QDataStream stream(&fields, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << path << quint64(status.st_dev) << quint64(status.st_ino);
    return data + fields;
}

QUrl urlFromBookmark(const QByteArray& bookmarkData)
{
    const std::optional<Record> record = decode(bookmarkData);
    if (!record)
        return {};
    struct stat status
    {
    };
    // Whatever now stands at the path is accepted without comparing inodes, so a file replaced on
    // saving is still found.
    if (lstatPath(record->path, &status))
        return QUrl::fromLocalFile(record->path);
    const QString renamed = findRenamed(*record);
    return renamed.isEmpty() ? QUrl() : QUrl::fromLocalFile(renamed);
}

bool leadsToExistingFile(const QByteArray& bookmarkData)
{
    const std::optional<Record> record = decode(bookmarkData);
    if (!record)
        return false;
    struct stat status
    {
    };
    // Unlike lstatPath, stat follows links, so a link counts only when its target exists.
    if (::stat(QFile::encodeName(record->path).constData(), &status) == 0)
        return true;
    // Renamed, or a link that leads nowhere.
    const QUrl url = urlFromBookmark(bookmarkData);
    return !url.isEmpty() && QFileInfo::exists(url.toLocalFile());
}

} // namespace URLBookmarks
