#pragma once

class QWidget;

// A window the X server lets the pointer through, to whatever lies under it: it gets no pointer
// events and no crossing events. A window mapped under the pointer gets an Enter at once otherwise,
// and Qt answers that by asking the server about every scrolling device, a round trip each, before
// the window's first paint. On other window systems it changes nothing.
namespace PointerPassThrough {

// The window is made native if it is not yet.
void setPassesPointerThrough(QWidget* window, bool passes);

} // namespace PointerPassThrough
