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

} // namespace

QByteArray file(const QList<QByteArray>& objects)
{
    QByteArray bytes("bplist00");
    QByteArray offsets;
    for (const QByteArray& object : objects) {
        offsets.append(static_cast<char>(bytes.size()));
        bytes.append(object);
    }
    const quint64 tableStart = bytes.size();
    bytes.append(offsets);
    bytes.append(QByteArray(6, '\0'));
    bytes.append('\x01'); // offset width
    bytes.append('\x01'); // reference width
    bytes.append(bigEndian64(objects.size()));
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

QByteArray dictionary(int keyObject, int valueObject)
{
    return marker(0xd, 1) + QByteArray(1, static_cast<char>(keyObject)) + QByteArray(1, static_cast<char>(valueObject));
}

QByteArray trueValue()
{
    return QByteArray(1, '\x09');
}

} // namespace BinaryPropertyListBuilder
