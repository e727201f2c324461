/*
 * Fetches one picture by address and announces it through imageChanged, with decoded pictures
 * shared between all loaders in one hash keyed by the exact address string. An address is checked
 * first, then looked up in the hash, and only then requested.
 */
#include "ImageLoader.h"

#include "platform/os/HttpClient.h"

#include <QHash>
#include <QUrl>

namespace {

// An icon is a small picture; anything larger is not one, and is not read into memory whole.
constexpr qint64 kMaxIconBytes = 4 * 1024 * 1024;

QHash<QString, QImage>& loadedIcons()
{
    static QHash<QString, QImage> icons;
    return icons;
}

} // namespace

ImageLoader::ImageLoader(const QString& urlString, QObject* parent)
    : QObject(parent)
{
    loadFromURLString(urlString);
}

ImageLoader::~ImageLoader()
{
    if (m_operation)
        m_operation->cancel();
}

void ImageLoader::loadFromURLString(const QString& urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    if (m_operation)
        m_operation->cancel();
    const auto loaded = loadedIcons().constFind(urlString);
    // A hit emits imageChanged before this call returns. During construction nothing can be
    // connected yet, so an owner must also read image() itself.
    if (loaded != loadedIcons().constEnd()) {
        setImage(*loaded);
        return;
    }
    HttpRequestOptions options;
    options.maxBodySize = kMaxIconBytes;
    m_operation = HttpClient::shared().get(
        url, this,
        [this, urlString](const HttpResponse& response) {
            if (!response.isSuccess())
                return;
            const QImage image = QImage::fromData(response.body);
            // A body that does not decode is not kept, so the next loader for this address
            // requests it again.
            if (image.isNull())
                return;
            loadedIcons().insert(urlString, image);
            setImage(image);
        },
        options);
}

void ImageLoader::clearCache()
{
    loadedIcons().clear();
}

void ImageLoader::setImage(const QImage& image)
{
    m_image = image;
    emit imageChanged();
}
