/*
 * Blends an image onto a canvas filled with white first, since a new QImage's pixels start
 * uninitialised.
 */
#include "OnWhite.h"

#include <QPainter>

QImage onWhite(const QImage& image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}
