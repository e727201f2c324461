/*
 * Unpacks a zip archive through minizip in two passes over its central directory. open() must
 * succeed first, because the later calls work on the one handle it stores. entries() reads the
 * directory into records and hands them to ZipEntryCheck. extract() then walks the directory again
 * and picks the wanted entries by their position, so both walks must count in the same way.
 * Failures come back as a return value with the reason in *error.
 */
#include "ZipArchive.h"

#include "platform/os/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unzip.h>

namespace {

// Also the step at which extractFile() looks for a cancel and reports progress.
constexpr int kBlockSize = 64 * 1024;
// A zip name's length is a 16-bit field, so the longest name, 65535 bytes, fits with its
// terminator.
constexpr int kNameBufferSize = 65536;

// Reads errno, so it must be called before anything else that could change it.
QString systemError(const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Creates each missing folder of the relative path under the root; an existing part must be a real
// folder, never a link.
bool makeFolders(const QString& root, const QString& relativePath, QString* error)
{
    // For "a/b" under "/out" this makes "/out/a", then "/out/a/b"; the root itself is not created
    // here.
    QString current = root;
    for (const QString& component : relativePath.split(QLatin1Char('/'))) {
        current += QLatin1Char('/') + component;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0755) == 0)
            continue;
        struct stat status
        {
        };
        // lstat() looks at the link itself, so a link to a folder fails S_ISDIR. When a file or
        // link is in the way, errno is still EEXIST and the message says so.
        if (errno == EEXIST && ::lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode))
            continue;
        *error = systemError(current);
        return false;
    }
    return true;
}

} // namespace

ZipArchive::ZipArchive(const QString& path)
    : m_path(path)
{
}

ZipArchive::~ZipArchive()
{
    if (m_file)
        unzClose(m_file);
}

bool ZipArchive::open(QString* error)
{
    const QByteArray native = QFile::encodeName(m_path);
    m_file = unzOpen64(native.constData());
    if (!m_file)
        *error = QStringLiteral("%1 is not a readable zip archive").arg(m_path);
    return m_file != nullptr;
}

std::optional<std::vector<ZipEntry>> ZipArchive::entries(const ZipEntryCheck::Limits& limits, QString* error)
{
    // Collects the raw records first, so the checks see the archive as a whole and one bad entry
    // refuses the entire list.
    std::vector<ZipEntryRecord> records;
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(m_file, &global) != UNZ_OK) {
        *error = QStringLiteral("the archive's list of entries is damaged");
        return std::nullopt;
    }
    // An empty archive has no first entry to move to, so it is answered before the walk, with an
    // empty list.
    if (global.number_entry == 0)
        return ZipEntryCheck::checkEntries(records, limits, error);
    QByteArray name(kNameBufferSize, '\0');
    for (int status = unzGoToFirstFile(m_file); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(m_file)) {
        unz_file_info64 info {};
        // A status other than the end of the list also enters the loop, so that a failed step
        // counts as damage and not as the end.
        if (status != UNZ_OK
            || unzGetCurrentFileInfo64(m_file, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0)
                != UNZ_OK) {
            *error = QStringLiteral("the archive's list of entries is damaged");
            return std::nullopt;
        }
        // Checked before reading on, so an archive claiming millions of entries is refused early.
        if (qsizetype(records.size()) >= limits.maxEntries) {
            *error = QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries);
            return std::nullopt;
        }
        ZipEntryRecord record;
        // Cut by the stated length and not at the first NUL: embedded NULs must reach
        // checkedPath(), and the buffer may still hold the tail of a longer earlier name.
        record.rawName = name.left(qsizetype(info.size_filename));
        record.versionMadeBy = quint16(info.version);
        record.externalAttributes = quint32(info.external_fa);
        record.flags = quint16(info.flag);
        record.compressedSize = info.compressed_size;
        record.uncompressedSize = info.uncompressed_size;
        records.push_back(record);
    }
    return ZipEntryCheck::checkEntries(records, limits, error);
}

ZipArchive::Outcome ZipArchive::extract(const std::vector<ZipEntry>& entries,
                                        const QString& folder,
                                        const ProgressCallback& progress,
                                        const std::atomic_bool* cancelled,
                                        QString* error)
{
    // Points into the caller's vector, which must stay unchanged during the call. The key is the
    // entry's place in the central directory.
    QHash<qsizetype, const ZipEntry*> wanted;
    for (const ZipEntry& entry : entries)
        wanted.insert(entry.index, &entry);

    // A size of 0, as for a file that can't be examined, switches the progress reports off and
    // avoids a division by zero.
    const quint64 archiveSize = quint64(qMax<qint64>(QFileInfo(m_path).size(), 0));
    // Compressed bytes of the entries already finished.
    quint64 processedBefore = 0;
    int lastPercent = -1;
    const auto report = [&](quint64 processed) {
        if (!progress || archiveSize == 0)
            return;
        processed = qMin(processed, archiveSize);
        // Calls back only when the whole percentage changes: in an archive of 2000 bytes, 1010 and
        // 1019 both give 50, so the second is not reported.
        const int percent = int(processed * 100 / archiveSize);
        if (percent != lastPercent) {
            lastPercent = percent;
            progress(processed, archiveSize);
        }
    };

    qsizetype index = 0;
    if (wanted.isEmpty())
        return Outcome::Unpacked;
    // The index advances with the directory position, also past entries that are not wanted, since
    // "continue" still runs the loop's increment.
    for (int status = unzGoToFirstFile(m_file); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(m_file), ++index) {
        if (status != UNZ_OK) {
            *error = QStringLiteral("the archive's list of entries is damaged");
            return Outcome::Failed;
        }
        if (cancelled && cancelled->load())
            return Outcome::Cancelled;
        const ZipEntry* entry = wanted.value(index);
        if (!entry)
            continue;
        if (entry->isDirectory) {
            if (!makeFolders(folder, entry->path, error))
                return Outcome::Failed;
        } else {
            bool wasCancelled = false;
            const auto entryProgress = [&](quint64 entryBytes) {
                // Turns unpacked bytes into their share of the compressed size: with 300 bytes
                // compressed, 1000 unpacked and 500 written, the share is 150. The product is
                // taken in double so that it can't overflow as an integer; an empty entry would
                // divide by zero.
                const quint64 share = entry->uncompressedSize
                    ? quint64(double(entry->compressedSize) * double(entryBytes) / double(entry->uncompressedSize))
                    : 0;
                report(processedBefore + share);
            };
            if (!extractFile(*entry, folder, entryProgress, cancelled, &wasCancelled, error))
                return wasCancelled ? Outcome::Cancelled : Outcome::Failed;
        }
        // Adds the exact compressed size, so the rounding of the shares doesn't build up over many
        // entries.
        processedBefore += entry->compressedSize;
        report(processedBefore);
    }
    // Headers and the directory are not counted above, so the sum normally stays below the
    // archive's size; this brings the progress to 100 percent.
    report(archiveSize);
    return Outcome::Unpacked;
}

// Unpacks the entry the handle currently stands on, so extract() must have moved there first. A
// false return means a cancel if *wasCancelled was set, otherwise a failure with *error filled.
// What was written before a stop stays in the folder.
bool ZipArchive::extractFile(const ZipEntry& entry,
                             const QString& folder,
                             const std::function<void(quint64 entryBytes)>& progress,
                             const std::atomic_bool* cancelled,
                             bool* wasCancelled,
                             QString* error)
{
    // For "a/b/c.txt" the parent "a/b" is made; a name without a slash gives -1 and needs no
    // folder. Parents are made here because an archive need not list them as entries.
    const qsizetype slash = entry.path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makeFolders(folder, entry.path.left(slash), error))
        return false;
    const QString target = folder + QLatin1Char('/') + entry.path;
    const QByteArray native = QFile::encodeName(target);
    // O_EXCL turns a name already taken into an error, which also covers "A.txt" and "a.txt" on a
    // file system that ignores case. The mode is fixed, so a stored execute bit is not carried
    // over.
    FileDescriptor fd(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.isValid()) {
        *error = systemError(target);
        return false;
    }
    if (unzOpenCurrentFile(m_file) != UNZ_OK) {
        *error = QStringLiteral("the entry \"%1\" cannot be read").arg(entry.path);
        return false;
    }
    QByteArray block(kBlockSize, Qt::Uninitialized);
    quint64 written = 0;
    bool ok = true;
    for (;;) {
        if (cancelled && cancelled->load()) {
            *wasCancelled = true;
            ok = false;
            break;
        }
        // Returns the number of bytes unpacked, 0 at the end of the entry and a negative value on
        // an error.
        const int read = unzReadCurrentFile(m_file, block.data(), unsigned(block.size()));
        if (read == 0)
            break;
        if (read < 0) {
            *error = QStringLiteral("the entry \"%1\" is damaged").arg(entry.path);
            ok = false;
            break;
        }
        // The stated size was counted against the archive's cap; more bytes than stated are refused.
        if (written + quint64(read) > entry.uncompressedSize) {
            *error = QStringLiteral("the entry \"%1\" is larger than the archive states").arg(entry.path);
            ok = false;
            break;
        }
        if (!fd.writeAll(block.constData(), std::size_t(read))) {
            *error = systemError(target);
            ok = false;
            break;
        }
        written += quint64(read);
        progress(written);
    }
    // Closed on every way out of the loop, before ok is looked at. After a complete read, minizip
    // compares the checksum here and reports a mismatch as UNZ_CRCERROR.
    const int closed = unzCloseCurrentFile(m_file);
    if (!ok)
        return false;
    // More bytes than stated were refused in the loop, so a difference here means the entry ended
    // early.
    if (closed == UNZ_CRCERROR || written != entry.uncompressedSize) {
        *error = QStringLiteral("the entry \"%1\" is damaged").arg(entry.path);
        return false;
    }
    // A delayed write error may only show at the close, so it is done explicitly and its result
    // decides.
    if (!fd.close()) {
        *error = systemError(target);
        return false;
    }
    return true;
}
