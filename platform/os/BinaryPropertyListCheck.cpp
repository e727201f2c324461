#include "BinaryPropertyListCheck.h"

#include <cstdint>
#include <span>

namespace BinaryPropertyListCheck {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;
constexpr uint8_t kAsciiString = 0x5;
constexpr uint8_t kUtf16String = 0x6;
constexpr uint8_t kUtf8String = 0x7;

using Bytes = std::span<const uint8_t>;

// A big-endian unsigned number of `width` bytes at `offset`; nothing when it runs past the end or
// does not fit in 64 bits.
std::optional<uint64_t> readNumber(Bytes bytes, uint64_t offset, uint64_t width)
{
    if (width == 0 || width > 8 || offset > bytes.size() || width > bytes.size() - offset)
        return std::nullopt;
    uint64_t value = 0;
    for (uint64_t index = 0; index < width; ++index)
        value = (value << 8) | bytes[offset + index];
    return value;
}

struct StringObject
{
    uint64_t start;
    uint64_t length;
    uint64_t unitWidth;
};

// The characters of the string object at `offset`; nothing when the object is no string. A length too
// long for the file is reported as running to the end, so the check still covers what is there.
std::optional<StringObject> stringAt(Bytes bytes, uint64_t offset)
{
    const uint8_t marker = bytes[offset];
    const uint8_t kind = marker >> 4;
    if (kind != kAsciiString && kind != kUtf16String && kind != kUtf8String)
        return std::nullopt;
    uint64_t length = marker & 0x0f;
    uint64_t start = offset + 1;
    if (length == 0x0f) {
        // Longer strings give their length as an integer object right after the marker.
        const std::optional<uint64_t> integerMarker = readNumber(bytes, start, 1);
        if (!integerMarker || (*integerMarker >> 4) != 0x1 || (*integerMarker & 0x0f) > 3)
            return StringObject {start, 0, 1};
        const uint64_t width = uint64_t(1) << (*integerMarker & 0x0f);
        length = readNumber(bytes, start + 1, width).value_or(0);
        start += 1 + width;
    }
    const uint64_t unitWidth = kind == kUtf16String ? 2 : 1;
    const uint64_t available = start < bytes.size() ? (bytes.size() - start) / unitWidth : 0;
    return StringObject {start, std::min(length, available), unitWidth};
}

bool holdsNul(Bytes bytes, const StringObject& string)
{
    for (uint64_t unit = 0; unit < string.length; ++unit) {
        const uint64_t at = string.start + unit * string.unitWidth;
        if (bytes[at] == 0 && (string.unitWidth == 1 || bytes[at + 1] == 0))
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> refusal(const QByteArray& data)
{
    if (!data.startsWith("bplist00"))
        return std::nullopt;
    const Bytes bytes(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()));
    if (bytes.size() < kHeaderSize + kTrailerSize)
        return QStringLiteral("the binary property list is too short");
    const uint64_t trailer = bytes.size() - kTrailerSize;
    const uint64_t offsetWidth = bytes[trailer + 6];
    const uint64_t objectCount = *readNumber(bytes, trailer + 8, 8);
    const uint64_t tableStart = *readNumber(bytes, trailer + 24, 8);
    if (offsetWidth == 0 || offsetWidth > 8 || tableStart > trailer
        || objectCount > (trailer - tableStart) / offsetWidth)
        return QStringLiteral("the binary property list has a damaged offset table");
    // Every object is listed in the table, so reading each entry reaches every key and string.
    for (uint64_t index = 0; index < objectCount; ++index) {
        const uint64_t offset = *readNumber(bytes, tableStart + index * offsetWidth, offsetWidth);
        if (offset < kHeaderSize || offset >= trailer)
            return QStringLiteral("the binary property list has an object outside its bounds");
        const std::optional<StringObject> string = stringAt(bytes, offset);
        if (string && holdsNul(bytes, *string))
            return QStringLiteral("a key or string holds a NUL character");
    }
    return std::nullopt;
}

} // namespace BinaryPropertyListCheck
