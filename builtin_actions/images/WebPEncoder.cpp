/*
 * Encodes an image to WebP in memory. The settings are checked first, then libwebp receives an
 * RGBA copy of the pixels and writes through a growing memory buffer, which is copied into the
 * returned array. The picture and the buffer belong to libwebp and are released on the way out,
 * whether encoding worked or not.
 */
#include "WebPEncoder.h"

#include <webp/encode.h>

namespace WebPEncoder {

namespace {

QString describe(WebPEncodingError code)
{
    switch (code) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
        return QStringLiteral("Out of memory");
    case VP8_ENC_ERROR_BAD_DIMENSION:
        return QStringLiteral("The picture is too large or empty");
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
        return QStringLiteral("The picture is too large for the format");
    case VP8_ENC_ERROR_FILE_TOO_BIG:
        return QStringLiteral("The file would be larger than 4 GB");
    default:
        return QStringLiteral("Encoding error %1").arg(int(code));
    }
}

// Lets a failing step store its reason and return the empty result in one statement; a null error
// pointer drops the reason.
QByteArray fail(const QString& reason, QString* error)
{
    if (error)
        *error = reason;
    return {};
}

} // namespace

QByteArray encode(const QImage& image, float quality, QString* error)
{
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_PICTURE, quality) || !WebPValidateConfig(&config))
        return fail(QStringLiteral("Invalid quality %1").arg(double(quality)), error);
    // Gives the byte order R, G, B, A that the import below expects, whatever format the image
    // came in.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        return fail(QStringLiteral("Incompatible libwebp version"), error);
    // Must be set before the import, which would otherwise convert the pixels to YUV.
    picture.use_argb = 1;
    picture.width = rgba.width();
    picture.height = rgba.height();
    if (!WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine()))) {
        WebPPictureFree(&picture);
        return fail(describe(picture.error_code), error);
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &picture);
    const WebPEncodingError code = picture.error_code;
    WebPPictureFree(&picture);
    QByteArray bytes;
    if (encoded)
        bytes = QByteArray(reinterpret_cast<const char*>(writer.mem), qsizetype(writer.size));
    // Frees the buffer the bytes were copied from, including partial output left by a failed
    // encode.
    WebPMemoryWriterClear(&writer);
    return encoded ? bytes : fail(describe(code), error);
}

} // namespace WebPEncoder
