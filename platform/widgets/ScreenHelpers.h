#pragma once

class QScreen;

namespace ScreenHelpers {

// The first screen, in QGuiApplication::screens() order, whose geometry holds the pointer, or
// nullptr when none does.
QScreen* screenMouseIsOn();

} // namespace ScreenHelpers
