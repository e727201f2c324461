/*
 * Fills an image with one colour and encodes it as a PNG into memory.
 */
#include "ImageBytes.h"

#include <QBuffer>
#include <QImage>

QByteArray pngBytes(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
