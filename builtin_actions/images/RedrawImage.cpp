#include "RedrawImage.h"

#include <QColorSpace>
#include <QPainter>

namespace {

// 72 dots per inch.
constexpr int kDotsPerMeter = 2835;

} // namespace

QImage redrawImage(const QImage& image, int width, int height)
{
    QImage source = image;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace::SRgb)
        source.convertToColorSpace(QColorSpace::SRgb);
    // Smooth scaling averages every source pixel; a painter's smooth transform samples and would
    // alias a large reduction.
    if (source.size() != QSize(width, height))
        source = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage redrawn(width, height, QImage::Format_ARGB32);
    redrawn.setDotsPerMeterX(kDotsPerMeter);
    redrawn.setDotsPerMeterY(kDotsPerMeter);
    QPainter painter(&redrawn);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, source);
    return redrawn;
}
