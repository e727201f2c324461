/*
 * Converts between the y-up geometry space and Qt's y-down one by mirroring y about a single
 * height. Global conversions use the primary screen's bottom edge, fixed at construction, so an
 * instance made before that screen's geometry changes keeps the old value. Local ones take the
 * container's height instead and need no instance.
 */
#include "YUpSpace.h"

#include <QGuiApplication>
#include <QScreen>

YUpSpace::YUpSpace(const QRectF& primaryScreenGeometry)
    : m_primaryBottom(primaryScreenGeometry.y() + primaryScreenGeometry.height())
{
}

YUpSpace YUpSpace::ofPrimaryScreen()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the mirror line is 0, so y is merely negated.
    return YUpSpace(primary ? QRectF(primary->geometry()) : QRectF());
}

QRectF YUpSpace::toQt(const QRectF& rect) const
{
    // The height is subtracted too because the origin moves from the bottom corner to the top one:
    // with a bottom of 1080, y 100 and height 200 give 780, and 780 gives 100 again.
    return {rect.x(), m_primaryBottom - rect.y() - rect.height(), rect.width(), rect.height()};
}

QRectF YUpSpace::fromQt(const QRectF& rect) const
{
    // The mirroring is its own inverse.
    return toQt(rect);
}

QPointF YUpSpace::toQt(const QPointF& point) const
{
    return {point.x(), m_primaryBottom - point.y()};
}

QPointF YUpSpace::fromQt(const QPointF& point) const
{
    return toQt(point);
}

ScreenFrame YUpSpace::screenFrame(const QRectF& geometry, const QRectF& availableGeometry) const
{
    return {fromQt(geometry), fromQt(availableGeometry)};
}

ScreenFrame YUpSpace::screenFrame(const QScreen* screen) const
{
    return screenFrame(QRectF(screen->geometry()), QRectF(screen->availableGeometry()));
}

QList<ScreenFrame> YUpSpace::screenFrames() const
{
    QList<ScreenFrame> frames;
    for (const QScreen* screen : QGuiApplication::screens())
        frames.append(screenFrame(screen));
    return frames;
}

QRectF YUpSpace::toQtLocal(const QRectF& rect, qreal containerHeight)
{
    return {rect.x(), containerHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

QRectF YUpSpace::fromQtLocal(const QRectF& rect, qreal containerHeight)
{
    return toQtLocal(rect, containerHeight);
}

QPointF YUpSpace::unitPointToQt(const QPointF& unitPoint)
{
    // Values outside 0 to 1 are kept: 1.1, just above the top, becomes -0.1.
    return {unitPoint.x(), 1.0 - unitPoint.y()};
}
