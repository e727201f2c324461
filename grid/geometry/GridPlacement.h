#pragma once

#include "grid/geometry/PanelEdge.h"
#include "grid/geometry/ScreenFrame.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the grid windows and the drag strip stand on screen. All rectangles and points are global,
// in the grid's geometry space (YUpSpace: origin bottom-left of the primary screen, y up, a
// rectangle's origin at its bottom-left corner); the tray item's frame is given in the same space.
namespace GridPlacement {

// The edge of the panel holding the tray item: Bottom when the item lies in the lower half of its
// screen.
PanelEdge panelEdge(const QRectF& itemFrame, const ScreenFrame& screen);

// The main grid window's origin (bottom-left corner) for a window of windowSize: centred under the
// tray item, its top edge 12 points above the item's bottom edge (over a bottom panel: its bottom
// edge 12 points below the item's top edge), held inside the reference screen's available area on
// every side, save that it may reach those 12 points over a panel; a window taller than that keeps
// its top edge (toolbar, gear) on the screen, one wider its left edge. referenceScreen: the screen the grid opened on
// while it is still there, else the screen under the pointer.
QPointF
gridWindowOrigin(const QSizeF& windowSize, const QRectF& itemFrame, const ScreenFrame& referenceScreen, PanelEdge edge);

// The part of the main grid at gridFrame (placed by gridWindowOrigin) that its window covers: the whole
// grid, or for a grid that runs past the bottom of the area gridWindowOrigin holds the window in, the
// grid down to that area's bottom edge. What lies below it is off the screen or under a panel, and a
// window as tall as a grid of thousands of stacks would pass the display's size limits.
QRectF visibleGridFrame(const QRectF& gridFrame, const ScreenFrame& referenceScreen);

// The background layer's anchor point, in unit coordinates of its bounds ((0, 0) bottom-left, y up),
// so that the open and close animation grows out of the tray item: x under the item's centre, y a
// little beyond the edge that faces the item (above 1 under a top panel, below 0 over a bottom one).
QPointF
backgroundAnchorPoint(const QRectF& windowFrame, const QRectF& itemFrame, const QSizeF& backgroundSize, PanelEdge edge);

// The pinned Drop Bar grid's origin when it opens: the saved origin when a window of that size there
// meets the available area of at least one screen, else centred on the main screen's available
// area and raised by 100 points and moved (frameOnScreen) wholly onto that area.
QPointF pinnedGridOrigin(const std::optional<QPointF>& savedOrigin,
                         const QSizeF& windowSize,
                         const QList<ScreenFrame>& screens,
                         const ScreenFrame& mainScreen);

// A window frame moved the least distance to lie wholly inside a screen's available area; a frame
// taller than the area gets its top edge on the area's top, one wider its left edge on the area's
// left (a window that must not be cut is made to fit first).
QRectF frameOnScreen(const QRectF& frame, const QRectF& availableArea);

// The drag strip's frame (it takes its picture's size): centred on the tray item, held inside the
// screen's available area at both sides, right beside the panel (under a top panel, above a bottom
// one). screen: the screen under the pointer.
QRectF dragStripFrame(const QSizeF& pictureSize, const QRectF& itemFrame, const ScreenFrame& screen, PanelEdge edge);

} // namespace GridPlacement
