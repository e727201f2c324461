#pragma once

#include "grid/layers/Layer.h"

// The border drawn around the pinned Drop Bar grid while another program's drag is over it: a drop
// anywhere on that grid lands on the Drop Bar. It takes no clicks.
class DropBorderLayer : public Layer
{
    Q_OBJECT

public:
    static constexpr qreal kInset = 10;
    static constexpr qreal kWidth = 5;
    static constexpr qreal kCornerRadius = 12;
    static inline const QColor kColor = QColor::fromRgbF(0.475f, 0.459f, 1.0f);

    // Covers the background inset by kInset on every side.
    explicit DropBorderLayer(Layer* background);

protected:
    void paintLayer(QPainter* painter) override;
};
