#pragma once

#include <QPointF>

namespace GeometryHelpers {

// The distance between two points in single precision, as the drag thresholds compare it.
float distanceBetweenPoints(const QPointF& point1, const QPointF& point2);

} // namespace GeometryHelpers
