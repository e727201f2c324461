#pragma once

#include "grid/geometry/ScreenFrame.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QScreen;

// The one place where the grid's geometry space meets Qt's. The geometry is computed with the origin
// at the bottom-left corner of the primary screen and y growing upwards, a rectangle's origin being
// its bottom-left corner; Qt measures global coordinates from the top-left of the primary screen
// with y growing downwards, over every screen of the desktop. x is the same in both spaces.
class YUpSpace
{
public:
    // primaryScreenGeometry: the primary screen's geometry in Qt's global coordinates.
    explicit YUpSpace(const QRectF& primaryScreenGeometry);
    // The space of the running application's primary screen.
    static YUpSpace ofPrimaryScreen();

    // Global rectangles and points, for windows and screens.
    QRectF toQt(const QRectF& rect) const;
    QRectF fromQt(const QRectF& rect) const;
    QPointF toQt(const QPointF& point) const;
    QPointF fromQt(const QPointF& point) const;

    // A screen given by its Qt geometry and available geometry.
    ScreenFrame screenFrame(const QRectF& geometry, const QRectF& availableGeometry) const;
    ScreenFrame screenFrame(const QScreen* screen) const;
    // Every screen, in QGuiApplication::screens() order.
    QList<ScreenFrame> screenFrames() const;

    // A rectangle inside a window or layer of the given height: from bottom-left, y-up local
    // coordinates to top-left, y-down ones, and back (the same mirroring both ways).
    static QRectF toQtLocal(const QRectF& rect, qreal containerHeight);
    static QRectF fromQtLocal(const QRectF& rect, qreal containerHeight);
    // An anchor point in unit coordinates of a layer's bounds ((0, 0) bottom-left, y up) as the unit
    // point Qt's transform origin takes ((0, 0) top-left, y down).
    static QPointF unitPointToQt(const QPointF& unitPoint);

private:
    qreal m_primaryBottom;
};
