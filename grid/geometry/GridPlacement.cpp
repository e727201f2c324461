#include "GridPlacement.h"

#include <cmath>

namespace {

// The grid window reaches this far over the tray item's panel, so its arrow meets the item.
constexpr float kOverlapWithItem = 12.0f;
constexpr qreal kPinnedGridRaise = 100.0;

// x of a box of `width` centred on the item, pushed left to end at the area's right edge and then
// right to start at its left edge (a box wider than the area keeps its left edge visible).
float centredUnderItem(const QRectF& itemFrame, float width, const QRectF& area)
{
    const float centre = std::trunc(static_cast<float>(itemFrame.x() + itemFrame.width() * 0.5));
    const float x0 = centre - width * 0.5f;
    const float rightEdge = static_cast<float>(area.x() + area.width());
    const float overflow = x0 + width > rightEdge ? x0 + width - rightEdge : 0.0f;
    const float x = std::ceil(x0 - overflow);
    return std::max(x, static_cast<float>(area.x()));
}

// The area the main grid window stays in: the available area, reaching the overlap over the panels,
// never past the screen's edges.
QRectF mainGridArea(const ScreenFrame& screen)
{
    return screen.availableFrame.adjusted(0, -kOverlapWithItem, 0, kOverlapWithItem).intersected(screen.frame);
}

} // namespace

PanelEdge GridPlacement::panelEdge(const QRectF& itemFrame, const ScreenFrame& screen)
{
    return itemFrame.center().y() < screen.frame.center().y() ? PanelEdge::Bottom : PanelEdge::Top;
}

QPointF GridPlacement::gridWindowOrigin(const QSizeF& windowSize,
                                        const QRectF& itemFrame,
                                        const ScreenFrame& referenceScreen,
                                        PanelEdge edge)
{
    const float width = static_cast<float>(windowSize.width());
    const float height = static_cast<float>(windowSize.height());
    const float x = centredUnderItem(itemFrame, width, referenceScreen.availableFrame);
    const float y = edge == PanelEdge::Top
        ? std::ceil(static_cast<float>(itemFrame.y()) - height + kOverlapWithItem)
        : std::ceil(static_cast<float>(itemFrame.y() + itemFrame.height()) - kOverlapWithItem);
    const QRectF placed = frameOnScreen({x, y, width, height}, mainGridArea(referenceScreen));
    return {placed.x(), placed.y()};
}

QRectF GridPlacement::visibleGridFrame(const QRectF& gridFrame, const ScreenFrame& referenceScreen)
{
    const qreal bottom = mainGridArea(referenceScreen).y();
    const qreal top = gridFrame.y() + gridFrame.height();
    if (gridFrame.y() >= bottom || top <= bottom)
        return gridFrame;
    return {gridFrame.x(), bottom, gridFrame.width(), top - bottom};
}

QPointF GridPlacement::backgroundAnchorPoint(const QRectF& windowFrame,
                                             const QRectF& itemFrame,
                                             const QSizeF& backgroundSize,
                                             PanelEdge edge)
{
    const float gridCentre = std::trunc(static_cast<float>(windowFrame.x() + windowFrame.width() * 0.5));
    const float itemCentre = std::trunc(static_cast<float>(itemFrame.x() + itemFrame.width() * 0.5 - 1));
    const float width = static_cast<float>(backgroundSize.width());
    const float height = static_cast<float>(backgroundSize.height());
    const float x = 0.5f + (itemCentre - gridCentre) / width;
    const float beyondEdge = (static_cast<float>(itemFrame.height()) * 0.5f - 10.0f) / (height + 100.0f);
    const float y = edge == PanelEdge::Top ? 1.0f + beyondEdge : -beyondEdge;
    return {x, y};
}

QPointF GridPlacement::pinnedGridOrigin(const std::optional<QPointF>& savedOrigin,
                                        const QSizeF& windowSize,
                                        const QList<ScreenFrame>& screens,
                                        const ScreenFrame& mainScreen)
{
    if (savedOrigin) {
        // Where the user left it, even partly off a screen: they put it there by dragging it.
        const QPointF origin(static_cast<float>(savedOrigin->x()), static_cast<float>(savedOrigin->y()));
        const QRectF frame(origin, windowSize);
        for (const ScreenFrame& screen : screens) {
            if (frame.intersects(screen.availableFrame))
                return origin;
        }
    }
    const QRectF& visible = mainScreen.availableFrame;
    const QRectF centred(visible.x() + visible.width() * 0.5 - windowSize.width() * 0.5,
                         visible.y() + visible.height() * 0.5 - windowSize.height() * 0.5 + kPinnedGridRaise,
                         windowSize.width(), windowSize.height());
    const QRectF placed = frameOnScreen(centred, visible);
    return {placed.x(), placed.y()};
}

QRectF GridPlacement::frameOnScreen(const QRectF& frame, const QRectF& availableArea)
{
    const qreal areaRight = availableArea.x() + availableArea.width();
    const qreal areaTop = availableArea.y() + availableArea.height();
    // The last limit applied wins where both cannot hold: the left edge, and the top edge.
    const qreal x = std::max(std::min(frame.x(), areaRight - frame.width()), availableArea.x());
    const qreal y = std::min(std::max(frame.y(), availableArea.y()), areaTop - frame.height());
    return {x, y, frame.width(), frame.height()};
}

QRectF GridPlacement::dragStripFrame(const QSizeF& pictureSize,
                                     const QRectF& itemFrame,
                                     const ScreenFrame& screen,
                                     PanelEdge edge)
{
    const float x = centredUnderItem(itemFrame, static_cast<float>(pictureSize.width()), screen.availableFrame);
    const qreal y = edge == PanelEdge::Top ? itemFrame.y() - pictureSize.height() : itemFrame.y() + itemFrame.height();
    return {x, y, pictureSize.width(), pictureSize.height()};
}
