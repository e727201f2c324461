#include "BackgroundGeometry.h"

#include <cmath>

namespace {

constexpr qreal kPanelOverhang = 10;
// The arrow's picture stands this far into the window from the edge that faces the tray item.
constexpr qreal kArrowDepth = 50;

// The arrow's left edge: under the item's centre, kept clear of the panel's rounded corners.
qreal arrowX(const QRectF& itemFrame, const QRectF& windowFrame)
{
    float centre = static_cast<float>(itemFrame.x() + itemFrame.width() * 0.5 - windowFrame.x());
    if (centre - 21 < 20)
        centre = 20;
    if (static_cast<float>(windowFrame.width()) - 70 < centre - 21)
        centre = static_cast<float>(windowFrame.width()) - 60;
    return std::ceil(centre - 23);
}

} // namespace

BackgroundGeometry BackgroundGeometry::of(const Input& input)
{
    const qreal w = input.layerSize.width();
    const qreal h = input.layerSize.height();
    const bool fromBottom = input.edge == PanelEdge::Bottom && !input.isSecondaryGrid;

    BackgroundGeometry geometry;
    const qreal panelHeight = input.isSecondaryGrid ? h + 22 : h;
    geometry.panel
        = QRectF(-kPanelOverhang, fromBottom ? kPanelOverhang : -kPanelOverhang, w + 2 * kPanelOverhang, panelHeight);
    if (!input.isSecondaryGrid) {
        const qreal windowHeight = input.windowFrame.height();
        const qreal y = fromBottom ? kArrowDepth - input.arrowPictureSize.height() : windowHeight - kArrowDepth;
        geometry.arrow = QRectF(QPointF(arrowX(input.itemFrame, input.windowFrame), y), input.arrowPictureSize);
        geometry.arrowPointsDown = fromBottom;
    }
    const int stripY = static_cast<int>(input.isSecondaryGrid ? h - 58 : h - 80);
    geometry.toolbarStrip = QRectF(15, stripY, w - 30, 30);
    return geometry;
}
