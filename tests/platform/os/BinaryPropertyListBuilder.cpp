/*
 * Assembles binary property lists byte by byte for tests. The object functions each return one
 * encoded object, and file() strings them together behind the header, noting where each starts.
 * Objects refer to each other by their place in the list, so the caller keeps those numbers right
 * and passes the same width to every call.
 */
#include "BinaryPropertyListBuilder.h"

#include <QtEndian>

namespace BinaryPropertyListBuilder {

namespace {

QByteArray bigEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Short lengths sit in the marker; these tests never need the longer form.
QByteArray marker(int kind, qsizetype length)
{
    Q_ASSERT(length < 15);
    return QByteArray(1, static_cast<char>((kind << 4) | length));
}

// Keeps the lowest bytes and drops the rest, so the value must fit: a width of 1 reaches only 255.
QByteArray bigEndian(quint64 value, int width)
{
    return bigEndian64(value).right(width);
}

} // namespace

QByteArray file(const QList<QByteArray>& objects, int width)
{
    QByteArray bytes("bplist00");
    QByteArray offsets;
    for (const QByteArray& object : objects) {
        offsets.append(bigEndian(bytes.size(), width));
        bytes.append(object);
    }
    // Taken before the table is appended. A lone true value starts at offset 8, after the header,
    // and puts the table at 9.
    const quint64 tableStart = bytes.size();
    bytes.append(offsets);
    bytes.append(QByteArray(6, '\0'));
    bytes.append(static_cast<char>(width)); // offset width
    bytes.append(static_cast<char>(width)); // reference width
    bytes.append(bigEndian64(objects.size()));
    // Number of the root object, the first in the list.
    bytes.append(bigEndian64(0));
    bytes.append(bigEndian64(tableStart));
    return bytes;
}

QByteArray asciiString(const QByteArray& text)
{
    return marker(0x5, text.size()) + text;
}

QByteArray utf16String(const QString& text)
{
    QByteArray units;
    for (const QChar character : text) {
        units.append(static_cast<char>(character.unicode() >> 8));
        units.append(static_cast<char>(character.unicode() & 0xff));
    }
    return marker(0x6, text.size()) + units;
}

QByteArray dictionary(int keyObject, int valueObject, int width)
{
    return marker(0xd, 1) + bigEndian(keyObject, width) + bigEndian(valueObject, width);
}

QByteArray array(const QList<int>& itemObjects, int width)
{
    QByteArray bytes = marker(0xa, itemObjects.size());
    for (const int item : itemObjects)
        bytes.append(bigEndian(item, width));
    return bytes;
}

QByteArray trueValue()
{
    return QByteArray(1, '\x09');
}

} // namespace BinaryPropertyListBuilder
