#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encodes images as WebP with libwebp's preset for photographs and portraits.
namespace WebPEncoder {

// The encoded file at quality 0 to 100, at the image's own pixel size; empty on failure, with the
// reason in *error.
QByteArray encode(const QImage& image, float quality, QString* error);

} // namespace WebPEncoder
