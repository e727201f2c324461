/*
 * Turns a HEIF file into a QImage through functions looked up in the decoding library at run time.
 * The file's first bytes are tested before the library is touched, then a function table, filled
 * once and shared by later calls, takes the path to a context, the context to its primary image
 * and that to decoded pixels. The context and image handle are released on return, while the
 * decoded picture lives on inside the QImage, whose cleanup calls back into the same table.
 */
#include "HeifDecoder.h"

#include <QFile>

#include <dlfcn.h>
#include <libheif/heif.h>
#include <memory>

namespace HeifDecoder {

namespace {

// The decoding library and its codecs hold megabytes that an idle application has no use for: they
// are loaded when the first HEIF picture is decoded, and stay.
struct Library
{
    // Doubles as the mark of a usable library: it is null unless every function below was found,
    // so callers test this pointer alone.
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_file) readFromFile = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryImageHandle = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly = nullptr;
    decltype(&heif_image_get_width) width = nullptr;
    decltype(&heif_image_get_height) height = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    QString loadError;
};

// The pointer type is deduced from the table's field, which takes it from the library's header, so
// a name must be paired with its own field: the cast would hide a mismatch.
template<typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

const Library& library()
{
    // A static local is initialised once, even when several threads arrive together. A failed load
    // is kept as well, so later calls report the same reason without trying again.
    static const Library loaded = [] {
        Library library;
        // The library's major version, as the program was built against it.
        const QByteArray name = "libheif.so." + QByteArray::number(LIBHEIF_NUMERIC_VERSION >> 24);
        // For a library of major version 1 the name is "libheif.so.1". RTLD_NOW makes unresolved
        // symbols fail here rather than in the middle of decoding. The handle is never closed,
        // because the table's pointers must stay valid.
        void* handle = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            library.loadError = QString::fromLocal8Bit(::dlerror());
            return library;
        }
        // The chain stops at the first missing function, so dlerror() below still describes that
        // one.
        if (!resolve(handle, "heif_context_alloc", library.contextAlloc)
            || !resolve(handle, "heif_context_free", library.contextFree)
            || !resolve(handle, "heif_context_read_from_file", library.readFromFile)
            || !resolve(handle, "heif_context_get_primary_image_handle", library.primaryImageHandle)
            || !resolve(handle, "heif_image_handle_release", library.handleRelease)
            || !resolve(handle, "heif_decode_image", library.decodeImage)
            || !resolve(handle, "heif_image_get_plane_readonly", library.planeReadonly)
            || !resolve(handle, "heif_image_get_width", library.width)
            || !resolve(handle, "heif_image_get_height", library.height)
            || !resolve(handle, "heif_image_release", library.imageRelease)) {
            library.loadError = QStringLiteral("%1 lacks a function: %2")
                                    .arg(QString::fromLatin1(name), QString::fromLocal8Bit(::dlerror()));
            // The first lookups may have succeeded; clearing this field marks the whole table as
            // unusable.
            library.contextAlloc = nullptr;
        }
        return library;
    }();
    return loaded;
}

struct ContextDeleter
{
    void operator()(heif_context* context) const { library().contextFree(context); }
};

struct HandleDeleter
{
    void operator()(heif_image_handle* handle) const { library().handleRelease(handle); }
};

// Copies the message into a QString, so the reason does not depend on how long the library keeps
// its text.
bool failed(const heif_error& result, QString* error)
{
    if (result.code == heif_error_Ok)
        return false;
    if (error)
        *error = QString::fromUtf8(result.message);
    return true;
}

// Has the signature QImage asks of a cleanup function, which passes back the pointer given to the
// constructor.
void releaseImage(void* image)
{
    library().imageRelease(static_cast<heif_image*>(image));
}

// HEIF files are ISO media files, which open with a file-type box.
bool isMediaFile(const QString& path)
{
    // A box starts with a four-byte size, then its four-byte type, so the type is at bytes 4 to 7.
    // A file too short for that fails the comparison.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8).mid(4) == "ftyp";
}

} // namespace

QImage decode(const QString& path, QString* error)
{
    // A file that cannot be opened also ends here, with *error left untouched.
    if (!isMediaFile(path))
        return {};
    const Library& heif = library();
    if (!heif.contextAlloc) {
        if (error)
            *error = heif.loadError;
        return {};
    }
    const std::unique_ptr<heif_context, ContextDeleter> context(heif.contextAlloc());
    if (failed(heif.readFromFile(context.get(), QFile::encodeName(path).constData(), nullptr), error))
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (failed(heif.primaryImageHandle(context.get(), &rawHandle), error))
        return {};
    // Declared after the context, so it is released before it.
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    heif_image* image = nullptr;
    // The default decoding options apply the file's rotation and mirroring.
    if (failed(heif.decodeImage(handle.get(), &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr),
               error))
        return {};
    // A row may be padded beyond four bytes per pixel, so the library's own row length is handed
    // to QImage instead of one worked out from the width.
    int stride = 0;
    const uint8_t* pixels = heif.planeReadonly(image, heif_channel_interleaved, &stride);
    const int width = heif.width(image, heif_channel_interleaved);
    const int height = heif.height(image, heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) {
        // No QImage owns the picture yet, so this path has to release it by hand.
        heif.imageRelease(image);
        if (error)
            *error = QStringLiteral("The file holds no picture");
        return {};
    }
    // The image keeps the decoded pixels without copying them and releases them with itself.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888, releaseImage, image);
}

} // namespace HeifDecoder
