#include "HighlightLayer.h"

HighlightLayer::HighlightLayer(QGraphicsItem* parent)
    : Layer(parent)
{
    setBackgroundColor(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.1f));
    setCornerRadius(5);
    // Behind the stack it lights, which the layout makes first.
    setZValue(-1);
    setHidden(true);
    // Behind the stack it frames, whose icon or cards were placed before it.
    setZValue(-1);
}
