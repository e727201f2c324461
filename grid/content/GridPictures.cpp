#include "GridPictures.h"

#include "engine/catalogue/ResourceImages.h"
#include "platform/core/Logging.h"
#include "platform/os/ResourceLocations.h"

#include <QCoreApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

namespace {

constexpr qreal kRenderScale = 2;
constexpr const char* kNinePartSuffixes[] = {"tl", "tm", "tr", "l", "c", "r", "bl", "bm", "br"};

QString ninePartName(const QString& base, const char* suffix)
{
    return base + QLatin1Char('-') + QLatin1String(suffix);
}

QImage readNatural(const QString& variant)
{
    const QString path = ResourceLocations::resourcePath(variant + QStringLiteral(".svg"));
    if (path.isEmpty())
        return {};
    QImageReader reader(path, "svg");
    reader.setAutoDetectImageFormat(false);
    reader.setScaledSize(reader.size() * kRenderScale);
    QImage image = reader.read();
    if (image.isNull())
        qCWarning(lcGrid).noquote() << QStringLiteral("Error reading image at %1\n%2").arg(path, reader.errorString());
    image.setDevicePixelRatio(kRenderScale);
    return image;
}

using DecodedPictures = QList<std::pair<QString, QImage>>;

QHash<QString, QImage>& naturalCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

// Pictures being decoded on a thread of their own; the cache takes them when next asked.
std::future<DecodedPictures>& decodingAhead()
{
    static std::future<DecodedPictures> decoding;
    return decoding;
}

void takeDecodedAhead()
{
    std::future<DecodedPictures>& decoding = decodingAhead();
    if (!decoding.valid())
        return;
    for (const auto& [variant, image] : decoding.get())
        naturalCache().insert(variant, image);
}

QSizeF pointSize(const QImage& image)
{
    return image.deviceIndependentSize();
}

// The colour of a picture whose every pixel is the same: a panel's centre, stretched over most of the
// window, is filled with it instead of being scaled.
std::optional<QColor> singleColour(const QImage& image)
{
    if (image.depth() != 32 || image.isNull())
        return std::nullopt;
    const QRgb first = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [first](QRgb pixel) { return pixel != first; }))
            return std::nullopt;
    }
    return image.pixelColor(0, 0);
}

} // namespace

QString GridPictures::variantName(const QString& name, bool dark)
{
    return dark ? name + QStringLiteral("-dark") : name;
}

QImage GridPictures::picture(const QString& name, bool dark, qreal side)
{
    static QHash<QString, QImage> cache;
    const int pixels = int(std::ceil(side * kRenderScale));
    const QString variant = variantName(name, dark);
    const QString key = variant + QLatin1Char('@') + QString::number(pixels);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QImage image = ResourceImages::imageNamed(variant, pixels);
    image.setDevicePixelRatio(kRenderScale);
    cache.insert(key, image);
    return image;
}

QImage GridPictures::naturalPicture(const QString& name, bool dark)
{
    takeDecodedAhead();
    QHash<QString, QImage>& cache = naturalCache();
    const QString variant = variantName(name, dark);
    auto found = cache.constFind(variant);
    if (found != cache.constEnd())
        return *found;
    const QImage image = readNatural(variant);
    cache.insert(variant, image);
    return image;
}

void GridPictures::drawNinePart(QPainter* painter, const QRectF& target, const QString& base, bool dark)
{
    const auto part = [&base, dark](const char* suffix) {
        return naturalPicture(ninePartName(base, suffix), dark);
    };
    const QImage topLeft = part("tl");
    const QImage bottomRight = part("br");
    const qreal left = pointSize(topLeft).width();
    const qreal top = pointSize(topLeft).height();
    const qreal right = pointSize(bottomRight).width();
    const qreal bottom = pointSize(bottomRight).height();
    // Pieces meet on whole points, so no seam of half-covered pixels shows between them.
    const qreal x0 = target.left();
    const qreal x1 = std::round(x0 + left);
    const qreal x3 = target.right();
    const qreal x2 = std::round(x3 - right);
    const qreal y0 = target.top();
    const qreal y1 = std::round(y0 + top);
    const qreal y3 = target.bottom();
    const qreal y2 = std::round(y3 - bottom);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled (the opening's and closing's frames), pieces with smoothed edges would each cover the
    // pixels along a shared edge in part, which shows as faint seams; on whole pixels they meet, but
    // for a rare row where the rounding of a filled piece and of a drawn one differs. Qt also stretches
    // a picture many times faster without smoothing its edges.
    painter->setRenderHint(QPainter::Antialiasing, false);
    const qreal opacity = painter->opacity();
    const auto draw = [painter, opacity](qreal l, qreal t, qreal r, qreal b, const QImage& image) {
        if (r <= l || b <= t || image.isNull())
            return;
        if (const std::optional<QColor> colour = singleColour(image)) {
            // Qt blends a colour under an opacity pixel by pixel; the same colour made that much
            // fainter fills many times faster.
            QColor faded = *colour;
            faded.setAlphaF(faded.alphaF() * opacity);
            painter->setOpacity(1);
            painter->fillRect(QRectF(l, t, r - l, b - t), faded);
            painter->setOpacity(opacity);
        } else {
            painter->drawImage(QRectF(l, t, r - l, b - t), image);
        }
    };
    draw(x0, y0, x1, y1, topLeft);
    draw(x1, y0, x2, y1, part("tm"));
    draw(x2, y0, x3, y1, part("tr"));
    draw(x0, y1, x1, y2, part("l"));
    draw(x1, y1, x2, y2, part("c"));
    draw(x2, y1, x3, y2, part("r"));
    draw(x0, y2, x1, y3, part("bl"));
    draw(x1, y2, x2, y3, part("bm"));
    draw(x2, y2, x3, y3, bottomRight);
    painter->restore();
}

QStringList GridPictures::ninePartNames(const QString& base)
{
    QStringList names;
    for (const char* suffix : kNinePartSuffixes)
        names.append(ninePartName(base, suffix));
    return names;
}

void GridPictures::decodeAhead(const QStringList& names, bool dark)
{
    takeDecodedAhead();
    QStringList variants;
    for (const QString& name : names) {
        const QString variant = variantName(name, dark);
        if (!naturalCache().contains(variant))
            variants.append(variant);
    }
    if (variants.isEmpty())
        return;
    // An application that ends meanwhile waits for the thread before it unloads the image plugins.
    static bool waitedForAtEnd = false;
    if (!std::exchange(waitedForAtEnd, true))
        qAddPostRoutine(takeDecodedAhead);
    try {
        decodingAhead() = std::async(std::launch::async, [variants] {
            DecodedPictures decoded;
            for (const QString& variant : variants)
                decoded.append({variant, readNatural(variant)});
            return decoded;
        });
    } catch (const std::system_error& error) {
        // Without a thread the pictures are decoded when first drawn, as they would have been anyway.
        qCWarning(lcGrid).noquote() << "Decoding the grid's pictures when first drawn instead:" << error.what();
    }
}

void GridPictures::drawThreePart(QPainter* painter, const QRectF& target, const QString& name, bool dark)
{
    const QImage image = naturalPicture(name, dark);
    if (image.isNull() || target.isEmpty())
        return;
    const qreal cap = qMin(pointSize(image).width(), target.width() / 2);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(target.left(), target.top(), cap, target.height()), image);
    painter->drawImage(QRectF(target.left() + cap, target.top(), target.width() - 2 * cap, target.height()), image);
    painter->drawImage(QRectF(target.right() - cap, target.top(), cap, target.height()), image);
    painter->restore();
}

QColor GridPictures::labelColor(bool dark)
{
    const int grey = dark ? int(0.9 * 255) : int(0.45 * 255);
    return QColor(grey, grey, grey);
}

QColor GridPictures::labelPlateColor(bool dark)
{
    // The panel as it shows: its centre picture over the desktop. Not quite opaque, so that the cards
    // still show faintly through and the plate sits on them rather than cutting a hole.
    constexpr int kPlateAlpha = 230;
    return dark ? QColor(53, 53, 56, kPlateAlpha) : QColor(229, 229, 231, kPlateAlpha);
}
