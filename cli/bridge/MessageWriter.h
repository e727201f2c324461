#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Marshals D-Bus values in little-endian order with the wire format's alignment, counted from the
// start of the bytes: a body starts on an 8-byte boundary of its message, so a body written here
// from its start is aligned as in the message.
class MessageWriter
{
public:
    // Where an open array's length goes and where its elements begin.
    struct Array
    {
        std::size_t lengthOffset;
        std::size_t elementsOffset;
    };

    const std::string& bytes() const { return m_bytes; }

    void appendByte(std::uint8_t value);
    void appendBoolean(bool value);
    void appendUint32(std::uint32_t value);
    void appendInt64(std::int64_t value);
    // A STRING or an OBJECT_PATH.
    void appendString(std::string_view text);
    void appendSignature(std::string_view signature);
    // An array's length is known once its elements are written; elementAlignment is that of its
    // element type (8 for dict entries and structs).
    Array openArray(std::size_t elementAlignment);
    void closeArray(Array array);
    // A struct or a dict entry.
    void openStruct();
    // Pads with zero bytes to the boundary.
    void align(std::size_t boundary);

private:
    void appendLittleEndian(std::uint64_t value, std::size_t size);

    std::string m_bytes;
};
