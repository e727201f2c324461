/*
 * Repaints an item with its colour channels multiplied by m_factor: draw() fetches the item's
 * rendering as a pixmap, scales it pixel by pixel and paints it in device coordinates. darkened()
 * applies the same rounding to a single colour, so its result matches what the effect draws for an
 * opaque pixel.
 */
#include "DarkenEffect.h"

#include <QImage>
#include <QPainter>

#include <cmath>

DarkenEffect::DarkenEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void DarkenEffect::setFactor(qreal factor)
{
    if (qFuzzyCompare(factor, m_factor))
        return;
    m_factor = factor;
    update();
}

QColor DarkenEffect::darkened(const QColor& color, qreal factor)
{
    const auto scaled = [factor](int channel) {
        return static_cast<int>(std::lround(channel * factor));
    };
    return QColor(scaled(color.red()), scaled(color.green()), scaled(color.blue()), color.alpha());
}

void DarkenEffect::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Premultiplied colours scale the same way as plain ones, and alpha stays as it is.
    const auto scaled = [this](int channel) {
        return static_cast<int>(std::lround(channel * m_factor));
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // At factor 0.6 a premultiplied red of 100 with alpha 128 becomes 60, still with alpha
            // 128. Factors from 0 to 1 keep each channel within its alpha, as the format requires.
            line[x] = qRgba(scaled(qRed(pixel)), scaled(qGreen(pixel)), scaled(qBlue(pixel)), qAlpha(pixel));
        }
    }
    const QTransform previous = painter->worldTransform();
    // The pixmap and offset are already in device coordinates; with the item's transform left on,
    // it would be applied twice.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->setWorldTransform(previous);
}
