/*
 * Computes sizes and positions for the menu and its popover as plain arithmetic without any state.
 * Callers mirror screen coordinates with toYUp(), place the rectangle and mirror it back with
 * fromYUp(). In the mirrored space QRectF's top() is the lower edge on screen and bottom() the
 * upper one, and the comparisons depend on that.
 */
#include "MenuGeometry.h"

#include <algorithm>

namespace MenuGeometry {

qreal menuHeight(const ModernMenuItems& items, bool optionKeyDown, std::optional<qreal> screenVisibleHeight)
{
    qreal sum = kListPadding;
    for (const ModernMenuItemPtr& item : items) {
        if (item->isHiddenRow(optionKeyDown))
            continue;
        if (item->isSeparator())
            sum += kSeparatorRowHeight;
        else if (item->isSection())
            sum += kSectionRowHeight;
        else
            sum += kItemRowHeight;
    }
    // Three entries, a section and a separator give 10 + 108 + 26 + 5 = 149; a visible height of
    // 1080 caps the sum at 980.
    return std::min(sum, screenVisibleHeight ? *screenVisibleHeight - 100 : kHeightWithoutScreen);
}

QPointF menuOrigin(const QPointF& point, const QSizeF& size, std::optional<QRectF> visibleFrame)
{
    qreal x = point.x();
    qreal y = point.y() - 10 - size.height();
    if (!visibleFrame)
        return {x, y};
    const QRectF& vf = *visibleFrame;
    if (x + size.width() > vf.right())
        x = vf.right() - size.width() - 10;
    if (y < vf.top()) {
        // No room below: in a frame from -1080 to 0, a point at -800 and a height of 400 give
        // -1210, so the menu flips to -790, its lower edge 10 above the point.
        y = point.y() + 10;
        if (y + size.height() > vf.bottom())
            y = vf.bottom() - size.height() - 10;
    }
    if (x < vf.left())
        x = vf.left() + 10;
    return {x, y};
}

qreal popoverHeight(qreal contentHeight, std::optional<qreal> screenVisibleHeight)
{
    // The floor of 60 is applied last, so it wins over the screen's share.
    if (screenVisibleHeight)
        return std::max(std::min(contentHeight, 0.6 * *screenVisibleHeight), 60.0);
    return std::clamp(contentHeight, 60.0, 480.0);
}

PopoverPlacement
placePopover(const QRectF& menuFrame, qreal rowMidY, const QSizeF& contentSize, std::optional<QRectF> visibleFrame)
{
    // In this space a rectangle's top() is its bottom edge and bottom() its top edge.
    const qreal menuMaxY = menuFrame.bottom();
    const qreal width = contentSize.width() + kArrowDepth;
    const qreal height = contentSize.height();
    PopoverPlacement placement;
    placement.onLeft
        = visibleFrame && visibleFrame->right() < menuFrame.right() + kPopoverGap + contentSize.width() + kArrowDepth;
    const qreal tipY = menuMaxY - (rowMidY + 4) + 3;
    qreal x = placement.onLeft ? menuFrame.left() - kPopoverGap - width : menuFrame.right() + kPopoverGap;
    qreal y = tipY - height / 2;
    if (visibleFrame) {
        const QRectF& vf = *visibleFrame;
        if (placement.onLeft && x < vf.left()) {
            placement.onLeft = false;
            x = menuFrame.right() + kPopoverGap;
        }
        if (y < vf.top())
            y = vf.top() + 10;
        if (y + height > vf.bottom())
            y = vf.bottom() - height - 10;
    }
    placement.frame = QRectF(x, y, width, height);
    // Moving y to fit the frame leaves tipY alone, so the arrow slides along the panel towards its
    // row. The inner max keeps the bounds of clamp in order for panels lower than 44.
    placement.arrowPosition = std::clamp(tipY - y, kArrowInset, std::max(kArrowInset, height - kArrowInset));
    return placement;
}

QRectF toYUp(const QRectF& rect)
{
    // A rectangle at y 20 and 50 high moves to y -70; mirroring that again gives 20, which is why
    // fromYUp() can reuse this.
    return QRectF(rect.x(), -rect.y() - rect.height(), rect.width(), rect.height());
}

QRectF fromYUp(const QRectF& rect)
{
    return toYUp(rect);
}

QPointF toYUp(const QPointF& point)
{
    return QPointF(point.x(), -point.y());
}

} // namespace MenuGeometry
