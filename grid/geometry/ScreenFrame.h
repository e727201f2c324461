#pragma once

#include <QRectF>

// One screen in the grid's geometry space (origin at the primary screen's bottom-left corner, y
// growing upwards, points): its whole frame and the part that panels leave free.
struct ScreenFrame
{
    QRectF frame;
    QRectF availableFrame;

    bool operator==(const ScreenFrame&) const = default;
};
