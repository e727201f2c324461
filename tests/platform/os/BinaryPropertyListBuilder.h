#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Binary property lists put together object by object, so a test can write what no writer would: a
// key holding a NUL, a string of the wrong length.
namespace BinaryPropertyListBuilder {

// The whole file: header, the objects in order (the first is the root; references inside them are
// one-byte object numbers), the offset table and the trailer.
QByteArray file(const QList<QByteArray>& objects);

// Single objects. A dictionary of one entry refers to its key and value by number.
QByteArray asciiString(const QByteArray& text);
QByteArray utf16String(const QString& text);
QByteArray dictionary(int keyObject, int valueObject);
QByteArray trueValue();

} // namespace BinaryPropertyListBuilder
