#pragma once

#include <QRectF>
#include <QSizeF>

// Frames of the layers around the icons. Every rectangle is in the geometry space of its superlayer
// (origin bottom-left, y up): the grid layer's frame in the window's content, everything else in the
// grid layer.
namespace GridItemFrames {

struct GridLayerMargins
{
    bool isSecondaryGrid = false;
    // dividersExtraHeightAmount() of the grid.
    int dividersExtraHeight = 0;
    // taskAreaHeight() in the main grid, secondaryGridExtraHeight() in the pinned one.
    int extraHeight = 0;
};
// The grid layer inside the window's content: 35 points in from the left, 20 from the right, 55
// (pinned grid: 27) below the top, and 22 + the margins above the bottom.
QRectF gridLayerFrame(const QSizeF& contentSize, const GridLayerMargins& margins);

// An icon's name label: 40 points high, 8 points wider than the icon and centred under it, its top
// 10 points above the icon's bottom edge.
QRectF labelFrame(const QRectF& iconFrame);
// The text under a Drop Bar text stack's icon: the icon's width, from 20 points below the icon to
// its top.
QRectF dropBarTextFrame(const QRectF& iconFrame);
// The hover plate of a Drop Bar stack: 5 points around the icon, 30 below it for the label.
QRectF highlightFrame(const QRectF& iconFrame);

// A divider (5 points high, 25 points wider than the grid layer from 20 points left of it) hanging
// under the layer of frame hangUnder by DividerPlacement::offset.
QRectF dividerFrame(const QRectF& hangUnder, int offset, qreal gridLayerWidth);
// The task-progress area: the grid layer's width, its top 20 points under the divider's top.
QRectF taskAreaFrame(const QRectF& taskProgressDivider, qreal gridLayerWidth, int taskAreaHeight);

enum class ToolbarItem {
    SpecialActionsToggle,
    PinButton,
    LeftSeparator,
    RightSeparator,
    // The "+" button of the add-action menu.
    AddActionButton,
    // The pinned grid's close button.
    CloseButton,
};
// A toolbar item over the grid layer's top edge; pictureSize: the size of its picture (the buttons
// are larger than their pictures, which they centre).
QRectF toolbarItemFrame(ToolbarItem item, const QSizeF& gridLayerSize, const QSizeF& pictureSize);

} // namespace GridItemFrames
