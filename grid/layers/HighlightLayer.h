#pragma once

#include "grid/layers/Layer.h"

// The rounded translucent plate behind a hovered Drop Bar stack; hidden until hovered.
class HighlightLayer : public Layer
{
    Q_OBJECT

public:
    explicit HighlightLayer(QGraphicsItem* parent = nullptr);
};
