/*
 * Holds the fixed distances between a grid's parts, each frame derived from the one it hangs on:
 * the grid layer from the window's content, labels and highlights from their icon, dividers and
 * the task area from what is above them. With y up, most parts are placed by their top edge
 * through withMaxY.
 */
#include "GridItemFrames.h"

#include "grid/geometry/GridMetrics.h"

namespace {

QRectF withMaxY(qreal minX, qreal maxY, const QSizeF& size)
{
    return {minX, maxY - size.height(), size.width(), size.height()};
}

} // namespace

QRectF GridItemFrames::gridLayerFrame(const QSizeF& contentSize, const GridLayerMargins& margins)
{
    // Extra heights raise the bottom edge only. Without them, a main grid's content of 400 by 300
    // gives a layer at 35, 22 that is 345 by 223.
    const qreal bottom = margins.dividersExtraHeight + margins.extraHeight + 22;
    const qreal top = contentSize.height() - (margins.isSecondaryGrid ? 27 : 55);
    return {35, bottom, contentSize.width() - 55, top - bottom};
}

QRectF GridItemFrames::labelFrame(const QRectF& iconFrame)
{
    // The label overlaps the icon's lowest 10 points and hangs 30 below it.
    return withMaxY(iconFrame.x() - 4, iconFrame.y() + 10, {iconFrame.width() + 8, 40});
}

QRectF GridItemFrames::dropBarTextFrame(const QRectF& iconFrame)
{
    return {iconFrame.x(), iconFrame.y() - 20, iconFrame.width(), iconFrame.height() + 20};
}

QRectF GridItemFrames::highlightFrame(const QRectF& iconFrame)
{
    // The 30 points below the icon reach exactly the label's bottom edge.
    return iconFrame.adjusted(-5, -30, 5, 5);
}

QRectF GridItemFrames::dividerFrame(const QRectF& hangUnder, int offset, qreal gridLayerWidth)
{
    return withMaxY(-20, hangUnder.y() + offset, {gridLayerWidth + 25, qreal(GridMetrics::kDividerHeight)});
}

QRectF GridItemFrames::taskAreaFrame(const QRectF& taskProgressDivider, qreal gridLayerWidth, int taskAreaHeight)
{
    return withMaxY(0, taskProgressDivider.y() + taskProgressDivider.height() - 20,
                    {gridLayerWidth, static_cast<qreal>(taskAreaHeight)});
}

QRectF GridItemFrames::toolbarItemFrame(ToolbarItem item, const QSizeF& gridLayerSize, const QSizeF& pictureSize)
{
    // The items' tops are above the grid layer's own top, in the strip that gridLayerFrame leaves
    // free.
    const qreal top = gridLayerSize.height();
    const qreal right = gridLayerSize.width();
    const QSizeF buttonSize = pictureSize + QSizeF(22, 20);
    switch (item) {
    case ToolbarItem::SpecialActionsToggle:
        return withMaxY(23, top + 18, buttonSize);
    case ToolbarItem::PinButton:
        return withMaxY(right - 41 - buttonSize.width(), top + 20, buttonSize);
    case ToolbarItem::LeftSeparator:
        return withMaxY(20, top + 9, pictureSize);
    case ToolbarItem::RightSeparator:
        return withMaxY(right - 38 - pictureSize.width(), top + 9, pictureSize);
    case ToolbarItem::AddActionButton:
        return withMaxY(-20, top + 20, buttonSize);
    case ToolbarItem::CloseButton: {
        const QSizeF closeSize = pictureSize + QSizeF(30, 20);
        // Fixes the right edge at 22, so a wider picture grows to the left.
        return withMaxY(22 - closeSize.width(), top + 19, closeSize);
    }
    }
    return {};
}
