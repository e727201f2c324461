/*
 * Centres a kItemSize square on the pointer in y-up coordinates: a pointer at (100, 200) gives
 * (88, 188, 24, 24).
 */
#include "PointerItemFrameSource.h"

#include "grid/geometry/YUpSpace.h"
#include "platform/widgets/PointerPosition.h"

QRectF PointerItemFrameSource::frameOnScreen() const
{
    const QPointF pointer = YUpSpace::ofPrimaryScreen().fromQt(QPointF(PointerPosition::current()));
    return {pointer.x() - kItemSize / 2, pointer.y() - kItemSize / 2, kItemSize, kItemSize};
}
