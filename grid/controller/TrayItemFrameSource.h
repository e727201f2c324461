#pragma once

#include "grid/geometry/PanelEdge.h"

#include <QRectF>

// Where the tray item stands, for placing the grid under it: its frame in the grid's geometry space
// (YUpSpace) and the edge of the panel that holds it.
class TrayItemFrameSource
{
public:
    virtual ~TrayItemFrameSource() = default;

    virtual QRectF frameOnScreen() const = 0;
    virtual PanelEdge panelEdge() const = 0;
};
