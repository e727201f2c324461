#include "GridPictures.h"

#include "engine/catalogue/ResourceImages.h"

#include <QHash>

#include <cmath>

namespace {

constexpr qreal kRenderScale = 2;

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

QColor GridPictures::labelColor(bool dark)
{
    const int grey = dark ? int(0.9 * 255) : int(0.45 * 255);
    return QColor(grey, grey, grey);
}
