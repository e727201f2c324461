#pragma once

#include "grid/menus/GridActionMenuEntry.h"
#include "grid/menus/GridActionMenuState.h"

#include <QList>

// The rows of a grid icon's menu from the icon's state: problems first (disabled), then the item's
// own commands, then showing it in the file manager, the script's commands and removing it.
namespace GridActionMenuBuilder {

// Every row, alternates included; empty for the "Add to Grid" tile, which has no menu.
QList<GridActionMenuEntry> entries(const GridActionMenuState& state);
// The rows that show with or without Alt held: an alternate replaces the row before it.
QList<GridActionMenuEntry> visibleEntries(const QList<GridActionMenuEntry>& entries, bool altHeld);

} // namespace GridActionMenuBuilder
