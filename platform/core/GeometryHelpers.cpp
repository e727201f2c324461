/*
 * Computes the straight-line distance, subtracting as qreal before narrowing to float: (1, 2) and
 * (4, 6) give 5.
 */
#include "GeometryHelpers.h"

#include <cmath>

namespace GeometryHelpers {

float distanceBetweenPoints(const QPointF& point1, const QPointF& point2)
{
    const auto dx = static_cast<float>(point2.x() - point1.x());
    const auto dy = static_cast<float>(point2.y() - point1.y());
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace GeometryHelpers
