#pragma once

#include <QPainterPath>
#include <QRectF>

// The four-pointed star of the promotion icon's sparkles: its points touch the middles of the
// rectangle's sides and its sides curve in towards the centre.
namespace PromotionSparkleShape {

QPainterPath path(const QRectF& rect);

} // namespace PromotionSparkleShape
