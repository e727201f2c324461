#include "DropBorderLayer.h"

#include <QPainter>
#include <QPen>

DropBorderLayer::DropBorderLayer(Layer* background)
    : Layer(background)
{
    setIgnoreHitTest(true);
    setFrame(background->boundingRect().adjusted(kInset, kInset, -kInset, -kInset));
}

void DropBorderLayer::paintLayer(QPainter* painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(kColor, kWidth));
    // The pen straddles the outline: inset by half its width, the whole stroke stays inside.
    const qreal half = kWidth / 2;
    painter->drawRoundedRect(boundingRect().adjusted(half, half, -half, -half), kCornerRadius, kCornerRadius);
    painter->restore();
}
