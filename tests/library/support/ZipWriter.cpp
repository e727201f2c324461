/*
 * Writes a zip archive through minizip: each addEntry() opens, fills and closes one entry, and
 * close() or the destructor finishes the archive.
 */
#include "ZipWriter.h"

#include <QFile>

#include <minizip/zip.h>

ZipWriter::ZipWriter(const QString& path)
    : m_file(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE))
{
}

ZipWriter::~ZipWriter()
{
    close();
}

bool ZipWriter::addEntry(const QByteArray& name, const QByteArray& data, quint32 mode)
{
    zip_fileinfo info {};
    // Unix file type and permissions go in the upper 16 bits: S_IFDIR | 0755 is 0x41ED and becomes
    // 0x41ED0000.
    info.external_fa = uLong(mode) << 16;
    if (zipOpenNewFileInZip4_64(m_file, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kMadeByUnix, 0, 0)
        != ZIP_OK)
        return false;
    if (!data.isEmpty() && zipWriteInFileInZip(m_file, data.constData(), unsigned(data.size())) != ZIP_OK)
        return false;
    return zipCloseFileInZip(m_file) == ZIP_OK;
}

bool ZipWriter::close()
{
    if (!m_file)
        return true;
    const bool ok = zipClose(m_file, nullptr) == ZIP_OK;
    // Makes a second close(), such as the destructor's, do nothing.
    m_file = nullptr;
    return ok;
}
