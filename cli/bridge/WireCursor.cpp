/*
 * Decodes D-Bus values from a byte view by moving one offset forward. Fixed-size reads go through
 * align and skipFixed, and texts through readText, so the bounds tests sit in few places. A failed
 * read does not rewind the offset, which may already be past the padding or a length, so decoding
 * cannot resume after a failure. Returned texts are views into the caller's bytes and must not
 * outlive them.
 */
#include "WireCursor.h"

#include "cli/text/Utf8Text.h"

namespace {

bool isObjectPath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    // The root path is the one path that may end in a slash.
    if (path.size() == 1)
        return true;
    char previous = '/';
    for (const char character : path.substr(1)) {
        const bool elementCharacter = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
            || (character >= '0' && character <= '9') || character == '_';
        // A slash is accepted only behind an element character, which refuses "//"; the final test
        // refuses a trailing one, as in "/a/".
        if (!elementCharacter && !(character == '/' && previous != '/'))
            return false;
        previous = character;
    }
    return previous != '/';
}

} // namespace

WireCursor::WireCursor(std::string_view bytes, bool bigEndian, std::size_t offset)
    : m_bytes(bytes)
    , m_bigEndian(bigEndian)
    , m_offset(offset)
{
}

bool WireCursor::align(std::size_t boundary)
{
    // At offset 13 with boundary 8 this is 3; the outer remainder turns 8 into 0 when the offset
    // is already aligned.
    const std::size_t padding = (boundary - m_offset % boundary) % boundary;
    // The starting offset comes from the caller unchecked, so it is compared first; otherwise the
    // subtraction could wrap.
    if (m_offset > m_bytes.size() || padding > m_bytes.size() - m_offset)
        return false;
    for (std::size_t index = 0; index < padding; ++index) {
        if (m_bytes[m_offset + index] != '\0')
            return false;
    }
    m_offset += padding;
    return true;
}

bool WireCursor::skipFixed(std::size_t size)
{
    if (!align(size) || size > m_bytes.size() - m_offset)
        return false;
    m_offset += size;
    return true;
}

std::optional<std::uint8_t> WireCursor::readByte()
{
    if (m_offset >= m_bytes.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(m_bytes[m_offset++]);
}

std::optional<std::uint32_t> WireCursor::readUint32()
{
    if (!skipFixed(4))
        return std::nullopt;
    const std::size_t begin = m_offset - 4;
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        // Picks the most significant byte first in either order, so the bytes 2, 1, 0, 0 read as
        // little-endian give 258.
        const std::size_t byte = m_bigEndian ? begin + index : begin + 3 - index;
        // Without the cast, a byte of 0x80 or more could be sign-extended and overwrite the higher
        // bits.
        value = (value << 8) | static_cast<std::uint8_t>(m_bytes[byte]);
    }
    return value;
}

std::optional<bool> WireCursor::readBoolean()
{
    const std::optional<std::uint32_t> value = readUint32();
    if (!value || *value > 1)
        return std::nullopt;
    return *value == 1;
}

std::optional<std::string_view> WireCursor::readString()
{
    const std::optional<std::uint32_t> length = readUint32();
    if (!length)
        return std::nullopt;
    const std::optional<std::string_view> text = readText(*length);
    if (!text || !Utf8Text::isWellFormed(*text))
        return std::nullopt;
    return text;
}

std::optional<std::string_view> WireCursor::readObjectPath()
{
    const std::optional<std::string_view> path = readString();
    if (!path || !isObjectPath(*path))
        return std::nullopt;
    return path;
}

std::optional<std::string_view> WireCursor::readSignature()
{
    const std::optional<std::uint8_t> length = readByte();
    if (!length)
        return std::nullopt;
    // A length byte needs no alignment, and it caps the text at 255 characters.
    return readText(*length);
}

// Expects the offset just behind the length. With 5 bytes left, a length of 4 fits with its NUL
// and 5 does not.
std::optional<std::string_view> WireCursor::readText(std::size_t length)
{
    // The text and its terminating NUL must both fit.
    if (m_offset > m_bytes.size() || length >= m_bytes.size() - m_offset)
        return std::nullopt;
    const std::string_view text = m_bytes.substr(m_offset, length);
    if (m_bytes[m_offset + length] != '\0' || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    m_offset += length + 1;
    return text;
}
