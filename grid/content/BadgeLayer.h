#pragma once

#include "grid/geometry/BadgeGeometry.h"
#include "grid/layers/Layer.h"

// One small badge over an icon (plus, rename, question mark, lock), drawn into the square its
// geometry gives for the grid's icon size and clipped to its own bounds. It never takes hits.
class BadgeLayer : public Layer
{
    Q_OBJECT

public:
    BadgeLayer(BadgeGeometry::Badge badge, int iconSize, bool dark, QGraphicsItem* parent = nullptr);

    BadgeGeometry::Badge badge() const { return m_badge; }
    int iconSize() const { return m_iconSize; }
    void setIconSize(int iconSize);
    static QString layerName(BadgeGeometry::Badge badge);

protected:
    void paintLayer(QPainter* painter) override;
    void prepareLayerPainting() override;

private:
    // Where the picture is drawn, in the layer's own coordinates.
    QRectF pictureSquare() const;

    BadgeGeometry::Badge m_badge;
    int m_iconSize;
    bool m_dark;
};
