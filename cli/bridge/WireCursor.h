#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Reads marshalled D-Bus values from bytes that came from elsewhere and are trusted in nothing: every
// read checks that it stays inside the bytes, that the padding before an aligned value is zero, and
// the value's own rules (a boolean is 0 or 1; a text is well-formed UTF-8 with one terminating NUL
// and none inside). Offsets count from the start of the message, or of its body, which starts on an
// 8-byte boundary, so alignment comes out the same.
class WireCursor
{
public:
    WireCursor(std::string_view bytes, bool bigEndian, std::size_t offset = 0);

    std::size_t offset() const { return m_offset; }
    std::size_t size() const { return m_bytes.size(); }

    // Moves past the padding to the boundary; false when it is not zero or runs past the end.
    bool align(std::size_t boundary);
    // Moves past an aligned value of the size (2, 4 or 8 bytes) without reading it.
    bool skipFixed(std::size_t size);

    std::optional<std::uint8_t> readByte();
    std::optional<std::uint32_t> readUint32();
    std::optional<bool> readBoolean();
    // A STRING: its length, its bytes and a NUL.
    std::optional<std::string_view> readString();
    // An OBJECT_PATH: a STRING of slash-separated elements of [A-Za-z0-9_].
    std::optional<std::string_view> readObjectPath();
    // A SIGNATURE: a length byte, its characters and a NUL; the characters are not checked here.
    std::optional<std::string_view> readSignature();

private:
    std::optional<std::string_view> readText(std::size_t length);

    std::string_view m_bytes;
    bool m_bigEndian;
    std::size_t m_offset;
};
