/*
 * Decides from the directory records alone whether an archive may be unpacked, and turns them into
 * entries with clean relative paths. checkEntries() runs through the records in order, has
 * checkedPath() judge each name, then applies the rules on type, encryption, duplicates and total
 * size. The first broken rule ends the run with a reason and no entries.
 */
#include "ZipEntryCheck.h"

#include <QSet>
#include <QStringDecoder>

#include <sys/stat.h>

namespace ZipEntryCheck {

namespace {

constexpr quint16 kEncryptedFlag = 0x0001;
constexpr quint32 kDosDirectoryAttribute = 0x10;

// For messages only: a NUL is shown as a backslash and a 0, and bytes that are not UTF-8 become
// replacement characters.
QString shownName(const QByteArray& rawName)
{
    QByteArray visible = rawName;
    visible.replace('\0', "\\0");
    return QString::fromUtf8(visible);
}

// Whatever system wrote the entry, a file type in the high half of the attributes is the Unix mode's;
// only plain files and folders are unpacked.
bool isPlainFileOrFolder(quint32 externalAttributes, bool* isDirectory)
{
    // A regular file with mode 0644 has 0100644 in the high half, which the mask reduces to
    // S_IFREG. A type of 0 is accepted because archives need not carry a Unix mode; a symbolic
    // link gives S_IFLNK and is refused.
    const quint32 type = (externalAttributes >> 16) & S_IFMT;
    // Only ever sets the flag, so a folder already recognised by its trailing "/" stays one.
    if (type == S_IFDIR)
        *isDirectory = true;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

} // namespace

std::optional<QString> checkedPath(const QByteArray& rawName, QString* error)
{
    if (rawName.isEmpty()) {
        *error = QStringLiteral("an entry has no name");
        return std::nullopt;
    }
    if (rawName.contains('\0')) {
        *error = QStringLiteral("the entry name \"%1\" holds a NUL character").arg(shownName(rawName));
        return std::nullopt;
    }
    // The decoder keeps an error flag, where QString::fromUtf8() would silently put replacement
    // characters into the path.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString name = decoder.decode(rawName);
    if (decoder.hasError()) {
        *error = QStringLiteral("the entry name \"%1\" is not UTF-8 text").arg(shownName(rawName));
        return std::nullopt;
    }
    if (name.contains(QLatin1Char('\\'))) {
        *error = QStringLiteral("the entry name \"%1\" holds a backslash").arg(name);
        return std::nullopt;
    }
    if (name.startsWith(QLatin1Char('/'))) {
        *error = QStringLiteral("the entry name \"%1\" is an absolute path").arg(name);
        return std::nullopt;
    }
    QString path = name;
    // Only one slash is dropped: "a/" becomes "a", but "a//" leaves "a/", whose empty last part is
    // refused below.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QStringList components = path.split(QLatin1Char('/'));
    for (const QString& component : components) {
        // Any ".." is refused, even in "a/../b", which would stay inside the folder.
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..")) {
            *error = QStringLiteral("the entry name \"%1\" leaves its folder or has an empty part").arg(name);
            return std::nullopt;
        }
    }
    return path;
}

std::optional<std::vector<ZipEntry>>
checkEntries(const std::vector<ZipEntryRecord>& records, const Limits& limits, QString* error)
{
    if (qsizetype(records.size()) > limits.maxEntries) {
        *error = QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries);
        return std::nullopt;
    }
    std::vector<ZipEntry> entries;
    entries.reserve(records.size());
    // Holds checked paths, so a file "a" and a folder "a/" count as the same entry.
    QSet<QString> seen;
    quint64 totalBytes = 0;
    for (size_t index = 0; index < records.size(); ++index) {
        const ZipEntryRecord& record = records[index];
        std::optional<QString> path = checkedPath(record.rawName, error);
        if (!path)
            return std::nullopt;
        // Taken from the raw name because checkedPath() has removed the trailing slash.
        bool isDirectory = record.rawName.endsWith('/');
        if (!isPlainFileOrFolder(record.externalAttributes, &isDirectory)) {
            *error = QStringLiteral("the entry \"%1\" is a link or a special file").arg(*path);
            return std::nullopt;
        }
        // A high byte of 0 stands for DOS, and only then is the DOS folder bit consulted.
        if ((record.versionMadeBy >> 8) == 0 && (record.externalAttributes & kDosDirectoryAttribute))
            isDirectory = true;
        if (record.flags & kEncryptedFlag) {
            *error = QStringLiteral("the entry \"%1\" is encrypted").arg(*path);
            return std::nullopt;
        }
        if (seen.contains(*path)) {
            *error = QStringLiteral("the entry \"%1\" appears more than once").arg(*path);
            return std::nullopt;
        }
        seen.insert(*path);
        // Subtracting can't wrap, as totalBytes never passes the cap, while adding a huge stated
        // size could. With a cap of 100 and 70 counted, 30 more bytes pass and 31 are refused.
        if (record.uncompressedSize > limits.maxTotalBytes - totalBytes) {
            *error = QStringLiteral("the archive unpacks to more than %1 bytes").arg(limits.maxTotalBytes);
            return std::nullopt;
        }
        totalBytes += record.uncompressedSize;
        // No record is skipped, so the index equals the directory position by which
        // ZipArchive::extract() finds the entry again.
        entries.push_back({qsizetype(index), *path, isDirectory, record.compressedSize, record.uncompressedSize});
    }
    return entries;
}

} // namespace ZipEntryCheck
