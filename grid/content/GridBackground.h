#pragma once

#include "grid/geometry/BackgroundGeometry.h"
#include "grid/layers/Layer.h"

// The grid's translucent panel, drawn from nine pictures ("grid-tl" ... "grid-br"), the arrow
// ("grid-top-arrow") that points at the tray item (up from a top panel, down at a bottom one) and
// the strip under the toolbar ("grid-tm-shadow", "grid-tm-pinned" in the pinned grid). The pictures'
// transparent margins hold the panel's shadow. The open and close animation scales and fades this
// layer about its anchor under the tray item.
class GridBackground : public Layer
{
    Q_OBJECT

public:
    // The arrow's picture: the panel's top edge with its shadow margin, and the arrow rising from it.
    static constexpr QSizeF kArrowPictureSize {46, 50};

    explicit GridBackground(bool dark, QGraphicsItem* parent = nullptr);

    void setIsSecondaryGrid(bool secondary) { m_isSecondaryGrid = secondary; }
    // Where the tray item and the window stand; the layer works out what goes where for its size,
    // again whenever that changes (as it does step by step while the window resizes).
    void setGeometryInput(const BackgroundGeometry::Input& input);
    // In the layer's own geometry space (origin bottom-left, y up).
    const BackgroundGeometry& geometry() const { return m_geometry; }

protected:
    void paintLayer(QPainter* painter) override;
    void sizeChanged() override;

private:
    bool m_dark;
    bool m_isSecondaryGrid = false;
    BackgroundGeometry::Input m_input;
    BackgroundGeometry m_geometry;
};
