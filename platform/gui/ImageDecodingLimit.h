#pragma once

#include <QImage>
#include <QSize>

// How large a picture the application decodes: at most 512 MB of pixels, counted as Qt's image
// readers count them (at least 4 bytes a pixel, 8 for 16 bits a sample), which is 134 megapixels of
// an ordinary photograph. That is room for the largest camera pictures (a 100-megapixel frame takes
// 400 MB), while a file of a few kilobytes whose header promises a picture of a gigabyte or more (an
// image bomb) is refused before anything is allocated. Qt's own default of 128 MB refuses every
// photograph above 33 megapixels.
namespace ImageDecodingLimit {

constexpr int kMegabytes = 512;

// Makes the limit that of every image reader in the process. Called once at start, before any
// thread reads an image: Qt keeps the limit in one unguarded global.
void apply();
// Whether a picture of this size, decoded to this format, stays within the limit.
bool admits(const QSize& size, QImage::Format format = QImage::Format_ARGB32);
// The most pixels a picture decoded to this format may have, in whole megapixels, for messages.
int megapixels(QImage::Format format = QImage::Format_ARGB32);

} // namespace ImageDecodingLimit
