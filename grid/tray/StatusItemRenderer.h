#pragma once

#include <QImage>

class StatusItemAnimation;

// Draws the tray item's picture for one moment of its animation: the tray icon with the arrow, the
// progress bar or the stripes in its slot, and the success or failure image rising into the tray.
// Positions are in points measured from the bottom-left corner, as the artwork was laid out; the
// image has `scale` pixels per point, and above 1 the finer set of positions is used.
class StatusItemRenderer
{
public:
    static constexpr int kWidth = 25;

    StatusItemRenderer(bool dark, qreal scale);

    // highlighted: on a rounded plate, as a panel shows the item of an open menu.
    QImage render(const StatusItemAnimation& animation, int height, bool highlighted = false) const;

private:
    QImage withHighlight(const QImage& item) const;
    // The artwork for a role ("statusitem-arrow") in this appearance, `side` points square.
    QImage picture(const char* role, int side) const;

    bool m_dark;
    bool m_retina;
    qreal m_scale;
};
