#include "StatusItemFrame.h"

namespace StatusItemFrame {

QRectF frameOnScreen(const StatusItemClues& clues, const YUpSpace& space, const QRectF& screen)
{
    if (clues.trayGeometry && !clues.trayGeometry->isEmpty())
        return space.fromQt(QRectF(*clues.trayGeometry));
    // A point stands for an item of the usual size around it.
    const std::optional<QPoint>& point = clues.lastClick ? clues.lastClick : clues.pointerAtActivation;
    if (point) {
        const QPointF centre = space.fromQt(QPointF(*point));
        return {centre.x() - kWidth / 2, centre.y() - kHeight / 2, kWidth, kHeight};
    }
    // Nothing known: as if in a top panel, on the screen's top edge towards its right.
    return {screen.x() + screen.width() - kInventedInset, screen.y() + screen.height(), kWidth, kHeight};
}

} // namespace StatusItemFrame
