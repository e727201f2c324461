/*
 * Clips the inherited text painting to the top part of the box; at a fraction of 0.5, a label 20
 * high paints its upper 10.
 */
#include "StatusMessageLayer.h"

#include <QPainter>

StatusMessageLayer::StatusMessageLayer(QGraphicsItem* parent)
    : TextLayer(parent)
{
}

void StatusMessageLayer::setContentsHeight(qreal fraction)
{
    m_contentsHeight = qBound(0.0, fraction, 1.0);
    update();
}

void StatusMessageLayer::paintLayer(QPainter* painter)
{
    if (m_contentsHeight <= 0)
        return;
    painter->save();
    painter->setClipRect(QRectF(0, 0, size().width(), size().height() * m_contentsHeight));
    TextLayer::paintLayer(painter);
    painter->restore();
}
