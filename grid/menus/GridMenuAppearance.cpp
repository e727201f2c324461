/*
 * Sets a menu's palette from the grid's mode at the time of the call, so callers apply it just
 * before each popup.
 */
#include "GridMenuAppearance.h"

#include "grid/controller/GridAppearance.h"

#include <QMenu>

namespace GridMenuAppearance {

void apply(QMenu* menu)
{
    menu->setPalette(GridAppearance::palette(GridAppearance::isDarkMode()));
}

} // namespace GridMenuAppearance
