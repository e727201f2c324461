#pragma once

#include <QList>
#include <QStringList>

class IconLayer;

// While another program's drag is under way, the icons that could take nothing it carries look
// disabled, as they do under a drag over the grid itself.
namespace GlobalDragLooks {

void disableLayersThatCannotTake(const QList<IconLayer*>& layers, const QStringList& types);

} // namespace GlobalDragLooks
