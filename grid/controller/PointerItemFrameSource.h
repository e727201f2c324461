#pragma once

#include "grid/controller/TrayItemFrameSource.h"

// Stands in for a tray item where there is none: a small square around the pointer, as if the item
// were wherever the user asked for the grid, on a top panel.
class PointerItemFrameSource : public TrayItemFrameSource
{
public:
    static constexpr qreal kItemSize = 24;

    QRectF frameOnScreen() const override;
    PanelEdge panelEdge() const override { return PanelEdge::Top; }
};
