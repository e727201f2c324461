#include "BinaryPropertyListCheck.h"

#include "platform/os/PropertyListLimits.h"

#include <cstdint>
#include <span>
#include <vector>

namespace BinaryPropertyListCheck {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;
constexpr uint8_t kAsciiString = 0x5;
constexpr uint8_t kUtf16String = 0x6;
constexpr uint8_t kUtf8String = 0x7;
constexpr uint8_t kArray = 0xa;
constexpr uint8_t kSet = 0xc;
constexpr uint8_t kDictionary = 0xd;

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

struct Table
{
    Bytes bytes;
    uint64_t trailer;
    uint64_t offsetWidth;
    uint64_t referenceWidth;
    uint64_t objectCount;
    uint64_t tableStart;

    uint64_t offsetOf(uint64_t object) const
    {
        return *readNumber(bytes, tableStart + object * offsetWidth, offsetWidth);
    }
};

// The object numbers a container refers to, read lazily: where they start and how many the file holds.
struct References
{
    uint64_t start = 0;
    uint64_t count = 0;
};

// The references of the array, set or dictionary at `offset` (a dictionary's keys, then its values);
// none for any other object. A count too large for the file is cut to the references it holds: the
// library refuses such a container, and the walk need only cover what is there.
References referencesAt(const Table& table, uint64_t offset)
{
    const uint8_t marker = table.bytes[offset];
    const uint8_t kind = marker >> 4;
    if (kind != kArray && kind != kSet && kind != kDictionary)
        return {};
    uint64_t count = marker & 0x0f;
    uint64_t start = offset + 1;
    if (count == 0x0f) {
        const std::optional<uint64_t> integerMarker = readNumber(table.bytes, start, 1);
        if (!integerMarker || (*integerMarker >> 4) != 0x1 || (*integerMarker & 0x0f) > 3)
            return {};
        const uint64_t width = uint64_t(1) << (*integerMarker & 0x0f);
        count = readNumber(table.bytes, start + 1, width).value_or(0);
        start += 1 + width;
    }
    if (kind == kDictionary)
        count = count > UINT64_MAX / 2 ? UINT64_MAX : count * 2;
    const uint64_t available = start < table.trailer ? (table.trailer - start) / table.referenceWidth : 0;
    return {start, std::min(count, available)};
}

// What the library would build from the root: it reads an object once for every reference to it, so
// a few shared objects can stand for more values than memory holds, and it reads nested containers
// by recursion, so a deep file exhausts its stack. Both are measured here without recursion, each
// object once, before the library sees the file.
std::optional<QString> shapeRefusal(const Table& table, uint64_t root)
{
    const auto tooMany = [] {
        return QStringLiteral("the property list would hold more than %1 values").arg(PropertyList::kMaximumValues);
    };
    const auto tooDeep = [] {
        return QStringLiteral("the property list is nested more than %1 levels deep").arg(PropertyList::kMaximumDepth);
    };
    if (table.objectCount > uint64_t(PropertyList::kMaximumValues))
        return tooMany();
    // What each object stands for once measured: the values it makes and how many levels they take.
    struct Shape
    {
        uint32_t values = 0;
        uint32_t levels = 0;
    };
    std::vector<Shape> shapes(table.objectCount);
    std::vector<bool> open(table.objectCount, false);
    struct Frame
    {
        uint64_t object;
        References references;
        uint64_t next = 0;
        Shape shape {1, 1};
    };
    std::vector<Frame> path;
    path.push_back({root, referencesAt(table, table.offsetOf(root))});
    open[root] = true;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next == frame.references.count) {
            const Shape measured = frame.shape;
            shapes[frame.object] = measured;
            open[frame.object] = false;
            path.pop_back();
            if (path.empty())
                break;
            Shape& parent = path.back().shape;
            parent.values += measured.values;
            parent.levels = std::max(parent.levels, measured.levels + 1);
            if (parent.values > uint32_t(PropertyList::kMaximumValues))
                return tooMany();
            continue;
        }
        const uint64_t child = *readNumber(table.bytes, frame.references.start + frame.next * table.referenceWidth,
                                           table.referenceWidth);
        ++frame.next;
        // The library refuses a reference to no object; it stands for nothing here.
        if (child >= table.objectCount)
            continue;
        if (open[child])
            return QStringLiteral("the binary property list holds itself");
        // The root is at depth 0: the child is at the depth of the path's length.
        const Shape known = shapes[child];
        if (known.levels == 0 ? path.size() > std::size_t(PropertyList::kMaximumDepth)
                              : path.size() + known.levels - 1 > std::size_t(PropertyList::kMaximumDepth))
            return tooDeep();
        if (known.levels != 0) {
            frame.shape.values += known.values;
            frame.shape.levels = std::max(frame.shape.levels, known.levels + 1);
            if (frame.shape.values > uint32_t(PropertyList::kMaximumValues))
                return tooMany();
            continue;
        }
        open[child] = true;
        path.push_back({child, referencesAt(table, table.offsetOf(child))});
    }
    return std::nullopt;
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
    const Table table {bytes, trailer, offsetWidth, bytes[trailer + 7], objectCount, tableStart};
    // Every object is listed in the table, so reading each entry reaches every key and string.
    for (uint64_t index = 0; index < objectCount; ++index) {
        const uint64_t offset = table.offsetOf(index);
        if (offset < kHeaderSize || offset >= trailer)
            return QStringLiteral("the binary property list has an object outside its bounds");
        const std::optional<StringObject> string = stringAt(bytes, offset);
        if (string && holdsNul(bytes, *string))
            return QStringLiteral("a key or string holds a NUL character");
    }
    const uint64_t root = *readNumber(bytes, trailer + 16, 8);
    if (table.referenceWidth == 0 || table.referenceWidth > 8 || root >= objectCount)
        return QStringLiteral("the binary property list has a damaged trailer");
    return shapeRefusal(table, root);
}

} // namespace BinaryPropertyListCheck
