#pragma once

#include "action_editing/menu/ModernMenuItemData.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the add-action menu and its description popover stand and how large they are. Everything is
// computed in a space whose y grows upwards and whose rectangles start at their bottom-left corner,
// as the placement rules are written; the controllers convert to the screen's space once, with
// toYUp() and fromYUp().
namespace MenuGeometry {

// Row heights: an entry, a section title, a separator; the list's insets add kListPadding.
constexpr qreal kItemRowHeight = 36;
constexpr qreal kSectionRowHeight = 26;
constexpr qreal kSeparatorRowHeight = 5;
constexpr qreal kListPadding = 10;
// Without any screen the menu is at most this high.
constexpr qreal kHeightWithoutScreen = 700;

// The menu's height from the kinds of its rows alone, capped at the visible height of its screen less
// 100 (700 without a screen).
qreal menuHeight(const ModernMenuItems& items, bool optionKeyDown, std::optional<qreal> screenVisibleHeight);
// The bottom-left corner of a menu of that size whose top-left corner is asked for near the point:
// 10 below it, or 10 above it when there is no room below, and always 10 inside the visible frame.
QPointF menuOrigin(const QPointF& point, const QSizeF& size, std::optional<QRectF> visibleFrame);

// The popover's size without its arrow. screenVisibleHeight: the main screen's, if there is one.
qreal popoverHeight(qreal contentHeight, std::optional<qreal> screenVisibleHeight);

struct PopoverPlacement
{
    bool onLeft = false;
    // The panel's frame, arrow included.
    QRectF frame;
    // The arrow's tip, from the panel's bottom edge.
    qreal arrowPosition = 0;
};
constexpr qreal kArrowDepth = 10;
constexpr qreal kArrowSpan = 20;
constexpr qreal kPopoverGap = 6;
constexpr qreal kArrowInset = 22;

// menuFrame: the menu window's frame; rowMidY: the row's vertical middle, measured down from the top of
// the menu's list; contentSize: the popover's size without its arrow.
PopoverPlacement
placePopover(const QRectF& menuFrame, qreal rowMidY, const QSizeF& contentSize, std::optional<QRectF> visibleFrame);

// Between the screen's space (y down, from the top-left) and the y-up space above; the same mirroring
// both ways.
QRectF toYUp(const QRectF& rect);
QRectF fromYUp(const QRectF& rect);
QPointF toYUp(const QPointF& point);

} // namespace MenuGeometry
