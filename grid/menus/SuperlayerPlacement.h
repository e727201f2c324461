#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>

class Layer;

// The toolbar's buttons and status lines stand where their superlayer's edges say, so they are placed
// again whenever the superlayer changes size.
namespace SuperlayerPlacement {

// Gives the layer the frame that frameFor computes from its superlayer's size, in the superlayer's
// geometry space (origin bottom-left, y up). A layer without a superlayer stays where it is.
void place(Layer* layer, const std::function<QRectF(const QSizeF& superlayerSize)>& frameFor);

} // namespace SuperlayerPlacement
