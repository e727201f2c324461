/*
 * Draws a named picture into a square as wide as the longer side of its picture size, looking it
 * up anew at each paint.
 */
#include "PictureLayer.h"

#include "grid/content/GridPictures.h"

#include <QPainter>

PictureLayer::PictureLayer(const QString& pictureName, bool dark, const QSizeF& pictureSize, QGraphicsItem* parent)
    : Layer(parent)
    , m_pictureName(pictureName)
    , m_dark(dark)
    , m_pictureSize(pictureSize)
{
}

void PictureLayer::setPictureName(const QString& pictureName)
{
    m_pictureName = pictureName;
    update();
}

qreal PictureLayer::pictureSide() const
{
    return qMax(m_pictureSize.width(), m_pictureSize.height());
}

void PictureLayer::prepareLayerPainting()
{
    // The arguments must match those in paintLayer(), or this would ask for a different picture
    // from the one painted.
    GridPictures::picture(m_pictureName, m_dark, pictureSide());
}

void PictureLayer::paintLayer(QPainter* painter)
{
    const qreal side = pictureSide();
    QRectF target(QPointF(0, 0), QSizeF(side, side));
    target.moveCenter(boundingRect().center());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, GridPictures::picture(m_pictureName, m_dark, side));
}
