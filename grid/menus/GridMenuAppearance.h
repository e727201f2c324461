#pragma once

class QMenu;

// The grid's menus take the grid's appearance, so that a dark grid does not open a light menu.
namespace GridMenuAppearance {

// Gives the menu dark colours while the grid is dark, and the application's own otherwise.
void apply(QMenu* menu);

} // namespace GridMenuAppearance
