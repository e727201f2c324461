#pragma once

#include "grid/geometry/PanelEdge.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// What the grid's background draws where, in the background layer (origin bottom-left, y up; it
// covers the window's content).
struct BackgroundGeometry
{
    // The nine-part panel; it overhangs the layer (clipped) by 10 points at the left and right and
    // at the edge away from the tray item.
    QRectF panel;
    // The main grid's arrow at the edge facing the tray item, in the arrow picture's size; none in
    // the pinned grid.
    std::optional<QRectF> arrow;
    // Over a bottom panel the arrow is drawn mirrored, pointing down at the item.
    bool arrowPointsDown = false;
    // The shadow strip under the toolbar, drawn as a three-part image after clearing it.
    QRectF toolbarStrip;

    bool operator==(const BackgroundGeometry&) const = default;

    struct Input
    {
        QSizeF layerSize;
        bool isSecondaryGrid = false;
        PanelEdge edge = PanelEdge::Top;
        // Global frames in the grid's geometry space (YUpSpace).
        QRectF itemFrame;
        QRectF windowFrame;
        QSizeF arrowPictureSize;
    };
    static BackgroundGeometry of(const Input& input);
};
