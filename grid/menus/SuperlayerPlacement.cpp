/*
 * Converts the y-up frame a caller computes from the superlayer's size into the local Qt frame the
 * layer is set to.
 */
#include "SuperlayerPlacement.h"

#include "grid/geometry/YUpSpace.h"
#include "grid/layers/Layer.h"

namespace SuperlayerPlacement {

void place(Layer* layer, const std::function<QRectF(const QSizeF& superlayerSize)>& frameFor)
{
    const auto* superlayer = layer ? qobject_cast<Layer*>(layer->parentObject()) : nullptr;
    if (!superlayer)
        return;
    const QSizeF size = superlayer->size();
    // Computation and conversion share one height.
    layer->setFrame(YUpSpace::toQtLocal(frameFor(size), size.height()));
}

} // namespace SuperlayerPlacement
