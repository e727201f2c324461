#include "HighlightLayer.h"

HighlightLayer::HighlightLayer(QGraphicsItem* parent)
    : Layer(parent)
{
    setBackgroundColor(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.1f));
    setCornerRadius(5);
    setHidden(true);
    // Behind the stack it frames, whose icon or cards were placed before it.
    setZValue(-1);
}
