#include "PointerItemFrameSource.h"

#include "grid/geometry/YUpSpace.h"

#include <QCursor>

QRectF PointerItemFrameSource::frameOnScreen() const
{
    const QPointF pointer = YUpSpace::ofPrimaryScreen().fromQt(QPointF(QCursor::pos()));
    return {pointer.x() - kItemSize / 2, pointer.y() - kItemSize / 2, kItemSize, kItemSize};
}
