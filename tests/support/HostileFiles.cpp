#include "HostileFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <array>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace HostileFiles {

namespace {

quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray typed = type + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// A square PNG whose header promises the size, with the first `rows` rows of blank data: a few rows
// are all a decoder that trusts the header gets to before it has given the whole picture its memory.
QByteArray pngBomb(quint32 side, quint8 bitDepth, quint8 colourType, int bytesPerPixel, qsizetype rows)
{
    QByteArray header = bigEndian(side) + bigEndian(side);
    // Bit depth, colour type, then deflate, no filter variants and no interlacing.
    header.append(char(bitDepth)).append(char(colourType)).append(3, '\0');
    const qsizetype rowBytes = 1 + (bytesPerPixel > 0 ? qsizetype(side) * bytesPerPixel : (qsizetype(side) + 7) / 8);
    // qCompress puts the length in front of a zlib stream.
    const QByteArray data = qCompress(QByteArray(rowBytes * rows, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", {});
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The socket's file stays once the socket is closed.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

} // namespace

bool makeNamedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QList<HostileFile> make(const QString& folder)
{
    const QDir dir(folder);
    QList<HostileFile> files;
    const auto add = [&files](const QString& name, const QString& path, bool made) {
        if (made)
            files.append({name, path});
    };
    add("named pipe", dir.filePath("pipe.png"), makeNamedPipe(dir.filePath("pipe.png")));
    add("link to a named pipe", dir.filePath("pipe-link.jpg"),
        QFile::link(dir.filePath("pipe.png"), dir.filePath("pipe-link.jpg")));
    add("socket", dir.filePath("socket.png"), makeSocket(dir.filePath("socket.png")));
    add("endless device", "/dev/zero", QFile::exists("/dev/zero"));
    add("empty character device", "/dev/null", QFile::exists("/dev/null"));
    add("folder", dir.filePath("folder.png"), dir.mkpath("folder.png"));
    add("dangling link", dir.filePath("dangling.png"),
        QFile::link(dir.filePath("nowhere.png"), dir.filePath("dangling.png")));
    add("16k square colour PNG", dir.filePath("bomb16k.png"),
        writeFile(dir.filePath("bomb16k.png"), pngBomb(16384, 8, 6, 4, 2)));
    add("60k square colour PNG", dir.filePath("bomb60k.png"),
        writeFile(dir.filePath("bomb60k.png"), pngBomb(60000, 8, 6, 4, 2)));
    // A whole picture, not a header alone: 18 MB of pixels that would decode to 150 MB.
    add("whole 12k square one-bit PNG", dir.filePath("bomb12k-mono.png"),
        writeFile(dir.filePath("bomb12k-mono.png"), pngBomb(12288, 1, 0, 0, 12288)));
    return files;
}

} // namespace HostileFiles
