#include "ImageDecodingLimit.h"

#include <QImageReader>

#include <algorithm>

namespace ImageDecodingLimit {

namespace {

constexpr qint64 kLimitBytes = qint64(kMegabytes) * 1024 * 1024;

// Qt counts fewer than 32 bits a pixel as 32, since a picture on screen takes that much.
qint64 bytesPerPixel(QImage::Format format)
{
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return std::max(bits, 32) / 8;
}

} // namespace

void apply()
{
    QImageReader::setAllocationLimit(kMegabytes);
}

bool admits(const QSize& size, QImage::Format format)
{
    return size.width() > 0 && size.height() > 0
        && qint64(size.width()) * size.height() <= kLimitBytes / bytesPerPixel(format);
}

int megapixels(QImage::Format format)
{
    return int(kLimitBytes / bytesPerPixel(format) / 1000000);
}

} // namespace ImageDecodingLimit
