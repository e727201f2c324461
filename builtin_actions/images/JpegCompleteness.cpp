#include "JpegCompleteness.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace JpegCompleteness {

namespace {

constexpr quint8 kMarkerPrefix = 0xFF;
constexpr quint8 kStartOfImage = 0xD8;
constexpr quint8 kEndOfImage = 0xD9;
constexpr quint8 kStartOfScan = 0xDA;
constexpr quint8 kStuffedZero = 0x00;
constexpr quint8 kTemporary = 0x01;
constexpr qint64 kChunkSize = 64 * 1024;

// The device's bytes one at a time, read a chunk at a time.
class ByteReader
{
public:
    explicit ByteReader(QIODevice& device)
        : m_device(device)
    {
    }

    std::optional<quint8> next()
    {
        if (m_at == m_chunk.size()) {
            m_chunk = m_device.read(kChunkSize);
            m_at = 0;
            if (m_chunk.isEmpty())
                return std::nullopt;
        }
        return quint8(m_chunk.at(m_at++));
    }

    bool skip(qint64 count)
    {
        const qint64 buffered = std::min<qint64>(count, m_chunk.size() - m_at);
        m_at += buffered;
        for (qint64 left = count - buffered; left > 0;) {
            m_chunk = m_device.read(std::min(left, kChunkSize));
            m_at = m_chunk.size();
            if (m_chunk.isEmpty())
                return false;
            left -= m_chunk.size();
        }
        return true;
    }

private:
    QIODevice& m_device;
    QByteArray m_chunk;
    qsizetype m_at = 0;
};

// Markers without a length after them: the restarts within compressed data, and TEM.
bool standsAlone(quint8 marker)
{
    return marker == kTemporary || (marker >= 0xD0 && marker <= 0xD7);
}

// Past the compressed data of a scan, to the byte after the next marker's prefix; false at the end.
// A prefix followed by a zero is a data byte, and restarts belong to the data.
std::optional<quint8> markerAfterScan(ByteReader& bytes)
{
    std::optional<quint8> byte = bytes.next();
    while (byte) {
        if (*byte != kMarkerPrefix) {
            byte = bytes.next();
            continue;
        }
        byte = bytes.next();
        while (byte == kMarkerPrefix)
            byte = bytes.next();
        if (byte && *byte != kStuffedZero && !standsAlone(*byte))
            return byte;
        if (byte)
            byte = bytes.next();
    }
    return std::nullopt;
}

// The next marker after a segment; bytes before its prefix, which decoders skip, are skipped too.
std::optional<quint8> nextMarker(ByteReader& bytes)
{
    std::optional<quint8> byte = bytes.next();
    while (byte && *byte != kMarkerPrefix)
        byte = bytes.next();
    while (byte == kMarkerPrefix)
        byte = bytes.next();
    return byte;
}

} // namespace

bool reachesEndOfImage(QIODevice& device)
{
    ByteReader bytes(device);
    if (bytes.next() != kMarkerPrefix || bytes.next() != kStartOfImage)
        return false;
    std::optional<quint8> marker = nextMarker(bytes);
    while (marker) {
        if (*marker == kEndOfImage)
            return true;
        if (standsAlone(*marker)) {
            marker = nextMarker(bytes);
            continue;
        }
        const std::optional<quint8> high = bytes.next();
        const std::optional<quint8> low = bytes.next();
        if (!high || !low)
            return false;
        // The length counts its own two bytes.
        const int length = (*high << 8) | *low;
        if (length < 2 || !bytes.skip(length - 2))
            return false;
        marker = *marker == kStartOfScan ? markerAfterScan(bytes) : nextMarker(bytes);
    }
    return false;
}

} // namespace JpegCompleteness
