/*
 * Builds a closed star outline from four quadratic curves, running clockwise from the top point.
 */
#include "PromotionSparkleShape.h"

#include <algorithm>

namespace PromotionSparkleShape {

QPainterPath path(const QRectF& rect)
{
    const qreal mx = rect.center().x();
    const qreal my = rect.center().y();
    // The control points lie this far from the centre on each axis: 1.2 for a 10 by 14 rectangle.
    // A larger factor makes a fatter star.
    const qreal r = 0.12 * std::min(rect.width(), rect.height());
    QPainterPath star;
    star.moveTo(mx, rect.top());
    star.quadTo(mx + r, my - r, rect.right(), my);
    star.quadTo(mx + r, my + r, mx, rect.bottom());
    star.quadTo(mx - r, my + r, rect.left(), my);
    star.quadTo(mx - r, my - r, mx, rect.top());
    star.closeSubpath();
    return star;
}

} // namespace PromotionSparkleShape
