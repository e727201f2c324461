/*
 * Builds zip archives by passing files and folders one at a time through a small owner of
 * minizip's write handle. An entry is opened with its metadata, filled and closed before the next
 * one starts. The central directory is written only when the archive is closed, so both public
 * functions return the result of that close. On an earlier failure they return false and the
 * destructor closes the handle; a partly filled file may remain at the archive path.
 */
#include "ZipArchiveWriter.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

namespace {

constexpr qint64 kWriteBlockSize = 256 * 1024;
// The high byte names the writing system, here 3 for Unix, which tells readers that the attributes
// hold a Unix mode.
constexpr uLong kMadeByUnix = 3 << 8;
// General-purpose flag bit 11: the entry's name is UTF-8.
constexpr uLong kUtf8NameFlag = 1 << 11;

class ArchiveFile
{
public:
    explicit ArchiveFile(const QString& path)
        : m_file(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE))
    {
    }
    // Only reached with an open handle when a run was given up; close() clears it, so it is not
    // closed twice.
    ~ArchiveFile()
    {
        if (m_file)
            zipClose(m_file, nullptr);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }

    // The trailing "/" is what marks a folder in a zip; the entry has no content and is closed at
    // once.
    bool addDirectory(const QString& name, const QFileInfo& info)
    {
        return open(name + QLatin1Char('/'), info, S_IFDIR, false) && zipCloseFileInZip(m_file) == ZIP_OK;
    }

    bool addFile(const QString& name, const QFileInfo& info)
    {
        QFile source(info.absoluteFilePath());
        // The source is opened first, so an unreadable file starts no entry. From 0xffffffff bytes
        // on, the 32-bit size fields no longer do and the entry needs the zip64 form, which must
        // be chosen before its content is written.
        if (!source.open(QIODevice::ReadOnly) || !open(name, info, S_IFREG, info.size() >= 0xffffffffLL))
            return false;
        QByteArray block(kWriteBlockSize, Qt::Uninitialized);
        bool ok = true;
        for (;;) {
            const qint64 read = source.read(block.data(), block.size());
            if (read == 0)
                break;
            if (read < 0 || zipWriteInFileInZip(m_file, block.constData(), unsigned(read)) != ZIP_OK) {
                ok = false;
                break;
            }
        }
        // The close stands first in the condition, so the entry is closed even when copying
        // failed.
        return zipCloseFileInZip(m_file) == ZIP_OK && ok;
    }

    bool close()
    {
        const bool ok = zipClose(m_file, nullptr) == ZIP_OK;
        m_file = nullptr;
        return ok;
    }

private:
    bool open(const QString& name, const QFileInfo& info, quint32 type, bool zip64)
    {
        const QDateTime modified = info.lastModified();
        // Zeroing leaves dosDate at 0, which makes minizip take the time from tmz_date.
        zip_fileinfo entry {};
        entry.tmz_date.tm_sec = uInt(modified.time().second());
        entry.tmz_date.tm_min = uInt(modified.time().minute());
        entry.tmz_date.tm_hour = uInt(modified.time().hour());
        entry.tmz_date.tm_mday = uInt(modified.date().day());
        // QDate counts months from 1, tmz_date from 0: March is 3 there and 2 here.
        entry.tmz_date.tm_mon = uInt(modified.date().month() - 1);
        entry.tmz_date.tm_year = uInt(modified.date().year());
        // Only the execute permission is carried over: a file with mode 0600 is stored as 0644.
        const quint32 permissions = type == S_IFDIR ? 0755 : (info.isExecutable() ? 0755 : 0644);
        // The Unix mode belongs in the high 16 bits, where ZipEntryCheck looks for the file type.
        entry.external_fa = uLong(type | permissions) << 16;
        const QByteArray encodedName = name.toUtf8();
        // Negative window bits give raw deflate data without a zlib header, as the zip format
        // requires.
        return zipOpenNewFileInZip4_64(m_file, encodedName.constData(), &entry, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                       Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, kUtf8NameFlag, zip64 ? 1 : 0)
            == ZIP_OK;
    }

    zipFile m_file;
};

} // namespace

namespace ZipArchiveWriter {

bool createArchiveWithContentsOfFolder(const QString& archivePath, const QString& folder)
{
    const QDir root(folder);
    if (!QFileInfo(folder).isDir())
        return false;
    ArchiveFile archive(archivePath);
    if (!archive.isOpen())
        return false;
    // Leaving out QDir::System is what keeps sockets, pipes and devices away.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        // For the folder "/tmp/drop", the file "/tmp/drop/a/b.txt" becomes "a/b.txt".
        const QString name = root.relativeFilePath(info.filePath());
        // isDir() follows the link. A link to a file passes this test and is stored as a plain
        // file with its target's content.
        if (info.isSymLink() && info.isDir())
            continue;
        const bool added = info.isDir() ? archive.addDirectory(name, info) : archive.addFile(name, info);
        if (!added)
            return false;
    }
    return archive.close();
}

bool createArchiveWithFiles(const QString& archivePath, const QStringList& files)
{
    ArchiveFile archive(archivePath);
    if (!archive.isOpen())
        return false;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!info.isFile() || !archive.addFile(info.fileName(), info))
            return false;
    }
    return archive.close();
}

} // namespace ZipArchiveWriter
