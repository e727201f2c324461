#pragma once

#include <QString>

// Typing into whichever window has the keyboard focus, as if the user pressed the keys, through the
// X server's XTest extension. Main thread only.
namespace XTestKeyboard {

// Whether keys sent this way reach the other applications: on an X11 session they do; on a Wayland
// session the compositor keeps applications apart, and the X server (XWayland) reaches only a few.
bool canTypeIntoOtherApplications();

// Presses and releases Ctrl+V; empty when the keys were sent, else why they were not.
QString sendPasteShortcut();

} // namespace XTestKeyboard
