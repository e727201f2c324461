#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Writes zip archives for the tests, hostile ones included: any name, any stated file type.
class ZipWriter
{
public:
    static constexpr quint16 kMadeByUnix = 3 << 8;

    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // An entry stated as written on Unix with the given mode (file type and permissions).
    bool addEntry(const QByteArray& name, const QByteArray& data, quint32 mode = S_IFREG | 0644);
    bool addDirectory(const QByteArray& name) { return addEntry(name, {}, S_IFDIR | 0755); }
    bool close();

private:
    void* m_file = nullptr;
};
