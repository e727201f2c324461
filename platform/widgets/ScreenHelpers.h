#pragma once

class QScreen;
class QWidget;

namespace ScreenHelpers {

// The first screen, in QGuiApplication::screens() order, whose geometry holds the pointer, or
// nullptr when none does.
QScreen* screenMouseIsOn();

// Moves a shown window back inside its screen's available area where it has grown past an edge (a
// menu that gained a wider or an extra row); a window larger than the area keeps its top-left corner
// in it.
void keepOnScreen(QWidget* window);

} // namespace ScreenHelpers
