#include "GifCompleteness.h"

#include <QByteArray>

namespace GifCompleteness {

namespace {

constexpr quint8 kExtension = 0x21;
constexpr quint8 kImageDescriptor = 0x2C;
constexpr quint8 kHasColourTable = 0x80;
constexpr qint64 kScreenDescriptorEnd = 13;
constexpr qint64 kImageDescriptorSize = 9;

bool readFully(QIODevice& device, qint64 count)
{
    return device.read(count).size() == count;
}

// A colour table follows a descriptor whose flags say so, with 2^(n+1) colours of three bytes.
bool skipColourTable(QIODevice& device, quint8 flags)
{
    return !(flags & kHasColourTable) || readFully(device, 3 << ((flags & 0x07) + 1));
}

// Data blocks of up to 255 bytes, each after its length, up to an empty one.
bool skipSubBlocks(QIODevice& device)
{
    for (;;) {
        const QByteArray length = device.read(1);
        if (length.isEmpty())
            return false;
        if (length.at(0) == 0)
            return true;
        if (!readFully(device, quint8(length.at(0))))
            return false;
    }
}

} // namespace

bool holdsFirstPicture(QIODevice& device)
{
    const QByteArray screen = device.read(kScreenDescriptorEnd);
    if (screen.size() != kScreenDescriptorEnd || !(screen.startsWith("GIF87a") || screen.startsWith("GIF89a"))
        || !skipColourTable(device, quint8(screen.at(10))))
        return false;
    for (;;) {
        const QByteArray introducer = device.read(1);
        if (introducer.isEmpty())
            return false;
        if (quint8(introducer.at(0)) == kExtension) {
            // The extension's label, then its data.
            if (!readFully(device, 1) || !skipSubBlocks(device))
                return false;
        } else if (quint8(introducer.at(0)) == kImageDescriptor) {
            const QByteArray descriptor = device.read(kImageDescriptorSize);
            // The picture's data follows its colour table and its smallest code size.
            return descriptor.size() == kImageDescriptorSize && skipColourTable(device, quint8(descriptor.at(8)))
                && readFully(device, 1) && skipSubBlocks(device);
        } else {
            // The trailer before any picture, or no block at all.
            return false;
        }
    }
}

} // namespace GifCompleteness
