#include "HeifDecoder.h"

#include <QFile>

#include <libheif/heif.h>
#include <memory>

namespace HeifDecoder {

namespace {

struct ContextDeleter
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};

struct HandleDeleter
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};

bool failed(const heif_error& result, QString* error)
{
    if (result.code == heif_error_Ok)
        return false;
    if (error)
        *error = QString::fromUtf8(result.message);
    return true;
}

void releaseImage(void* image)
{
    heif_image_release(static_cast<heif_image*>(image));
}

} // namespace

QImage decode(const QString& path, QString* error)
{
    const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (failed(heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr), error))
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (failed(heif_context_get_primary_image_handle(context.get(), &rawHandle), error))
        return {};
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    heif_image* image = nullptr;
    // The default decoding options apply the file's rotation and mirroring.
    if (failed(heif_decode_image(handle.get(), &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr),
               error))
        return {};
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) {
        heif_image_release(image);
        if (error)
            *error = QStringLiteral("The file holds no picture");
        return {};
    }
    // The image keeps the decoded pixels without copying them and releases them with itself.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888, releaseImage, image);
}

} // namespace HeifDecoder
