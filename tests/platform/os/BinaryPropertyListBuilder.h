#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Binary property lists put together object by object, so a test can write what no writer would: a
// key holding a NUL, a string of the wrong length.
namespace BinaryPropertyListBuilder {

// The whole file: header, the objects in order (the first is the root; references inside them are
// object numbers of `width` bytes), the offset table and the trailer.
QByteArray file(const QList<QByteArray>& objects, int width = 1);

// Single objects. A dictionary of one entry refers to its key and value by numbers of `width` bytes.
QByteArray asciiString(const QByteArray& text);
QByteArray utf16String(const QString& text);
QByteArray dictionary(int keyObject, int valueObject, int width = 1);
// An array of fewer than 15 items, referring to them by numbers of `width` bytes.
QByteArray array(const QList<int>& itemObjects, int width = 1);
QByteArray trueValue();

} // namespace BinaryPropertyListBuilder
