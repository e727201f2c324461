/*
 * Disables the icons whose action accepts the dragged types neither as files nor as text.
 */
#include "GlobalDragLooks.h"

#include "engine/dispatch/DragAcceptance.h"
#include "grid/content/IconLayer.h"

void GlobalDragLooks::disableLayersThatCannotTake(const QList<IconLayer*>& layers, const QStringList& types)
{
    for (IconLayer* layer : layers) {
        const GridAction& action = *layer->gridAction();
        // Never enables: an icon disabled earlier stays so.
        if (!DragAcceptance::canHandleFileDragWithTypes(types, action)
            && !DragAcceptance::canHandleTextDragWithTypes(types, action))
            layer->setDisabled(true);
    }
}
