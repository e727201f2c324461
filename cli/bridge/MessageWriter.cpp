/*
 * Builds D-Bus values in one growing byte string, padding by how much is already written. Since an
 * array's length comes before its elements, openArray() writes a zero and closeArray() later
 * overwrites it in place. Callers must keep texts within a 32-bit length and signatures within 255
 * bytes.
 */
#include "MessageWriter.h"

void MessageWriter::appendByte(std::uint8_t value)
{
    m_bytes.push_back(static_cast<char>(value));
}

void MessageWriter::appendBoolean(bool value)
{
    appendUint32(value ? 1 : 0);
}

void MessageWriter::appendUint32(std::uint32_t value)
{
    align(4);
    appendLittleEndian(value, 4);
}

void MessageWriter::appendInt64(std::int64_t value)
{
    align(8);
    appendLittleEndian(static_cast<std::uint64_t>(value), 8);
}

void MessageWriter::appendString(std::string_view text)
{
    // The length leaves out the terminating NUL.
    appendUint32(static_cast<std::uint32_t>(text.size()));
    m_bytes.append(text);
    m_bytes.push_back('\0');
}

void MessageWriter::appendSignature(std::string_view signature)
{
    appendByte(static_cast<std::uint8_t>(signature.size()));
    m_bytes.append(signature);
    m_bytes.push_back('\0');
}

MessageWriter::Array MessageWriter::openArray(std::size_t elementAlignment)
{
    appendUint32(0);
    // Taken after the append, since padding may have gone in before the length.
    const std::size_t lengthOffset = m_bytes.size() - 4;
    // The padding to the first element is there even when the array stays empty, and its length
    // does not count it.
    align(elementAlignment);
    return {lengthOffset, m_bytes.size()};
}

void MessageWriter::closeArray(Array array)
{
    std::uint32_t length = static_cast<std::uint32_t>(m_bytes.size() - array.elementsOffset);
    for (std::size_t index = 0; index < 4; ++index, length >>= 8)
        m_bytes[array.lengthOffset + index] = static_cast<char>(length & 0xFF);
}

void MessageWriter::openStruct()
{
    align(8);
}

void MessageWriter::align(std::size_t boundary)
{
    // At 13 bytes and boundary 8 this adds 3; at 16 the outer remainder turns 8 into 0.
    m_bytes.append((boundary - m_bytes.size() % boundary) % boundary, '\0');
}

void MessageWriter::appendLittleEndian(std::uint64_t value, std::size_t size)
{
    for (std::size_t index = 0; index < size; ++index, value >>= 8)
        m_bytes.push_back(static_cast<char>(value & 0xFF));
}
