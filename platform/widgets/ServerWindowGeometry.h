#pragma once

#include <QRect>

class QWidget;

// Where the X server has a window now, which is where the window manager let it stand. Qt takes the
// place it asked for as the window's until the window manager says otherwise, and a window manager
// that keeps a window where it already stood may say nothing: the one in XWayland under a wlroots
// compositor (sway) answers a floating window's request to move by leaving it where the compositor
// centred it, without a word. Qt then places the pointer of another program's drag, which arrives on
// the root window, by the place it asked for, as far off as the window manager moved the window.
namespace ServerWindowGeometry {

// The window's content in Qt's global coordinates, at the place the X server has it; Qt's own idea
// of it off X11 or before the window exists there.
QRect of(const QWidget& window);

} // namespace ServerWindowGeometry
