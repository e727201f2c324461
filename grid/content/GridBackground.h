#pragma once

#include "grid/geometry/BackgroundGeometry.h"
#include "grid/layers/Layer.h"

// The grid's translucent panel with rounded corners, the arrow that points at the tray item (up
// from a top panel, down at a bottom one) and the shadow strip under the toolbar. The open and close
// animation scales and fades this layer about its anchor under the tray item.
class GridBackground : public Layer
{
    Q_OBJECT

public:
    // The arrow's picture: the panel's shadow margin and the arrow itself.
    static constexpr QSizeF kArrowPictureSize {46, 50};

    explicit GridBackground(bool dark, QGraphicsItem* parent = nullptr);

    // In the layer's own geometry space (origin bottom-left, y up).
    void setGeometry(const BackgroundGeometry& geometry);
    const BackgroundGeometry& geometry() const { return m_geometry; }

protected:
    void paintLayer(QPainter* painter) override;

private:
    QPainterPath panelPath() const;

    bool m_dark;
    BackgroundGeometry m_geometry;
};
