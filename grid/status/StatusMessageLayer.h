#pragma once

#include "grid/layers/TextLayer.h"

// A status line's label: a text layer that can show only the top part of its text, so that the line
// unrolls downwards when it slides in.
class StatusMessageLayer : public TextLayer
{
    Q_OBJECT

public:
    explicit StatusMessageLayer(QGraphicsItem* parent = nullptr);

    // The shown part of the label's height, 0 (nothing) to 1 (all).
    qreal contentsHeight() const { return m_contentsHeight; }
    void setContentsHeight(qreal fraction);

protected:
    void paintLayer(QPainter* painter) override;

private:
    qreal m_contentsHeight = 1;
};
