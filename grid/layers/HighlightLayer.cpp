#include "HighlightLayer.h"

HighlightLayer::HighlightLayer(QGraphicsItem* parent)
    : Layer(parent)
{
    setBackgroundColor(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.1f));
    setCornerRadius(5);
    setHidden(true);
}
