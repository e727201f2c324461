#pragma once

class QScreen;

namespace ReferenceScreen {

// The screen the main grid's placement measures against: the screen it opened on while that screen
// is still connected, else the screen under the pointer, else the primary screen (nullptr only
// without any screen).
QScreen* forPlacement(const QScreen* gridOpenedOnScreen);

} // namespace ReferenceScreen
