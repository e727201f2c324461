#pragma once

#include <Qt>

class QWidget;

// A window that stands where the application puts it: the grid under the tray item, the strip at the
// screen's top. An X window manager moves a managed window where the application asks. A Wayland
// compositor running X11 programs through XWayland places their managed windows itself and honours
// no wish for a place (sway centres each floating one), so on XWayland such a window bypasses the
// window manager (override-redirect), as menus and notifications do, and its window type tells the
// compositor whether it takes the keyboard as it maps: wlroots' compositors give the keyboard to
// such a window unless its type is one of a menu, a tooltip, a notification or a utility window.
// Elsewhere it stays a managed window, which the window manager gives the keyboard when asked.
namespace SelfPlacedWindow {

enum class Keyboard {
    Takes, // typed into, as the grid is
    Leaves, // never typed into, as the strip: the keyboard stays with the program the user works in
};

// The window flags for such a window's constructor: those given, bypassing the window manager on
// XWayland (whose outputs are named "XWAYLAND<n>").
Qt::WindowFlags flags(Qt::WindowFlags flags);
// Gives the native window, once it exists, the type for its keyboard when it bypasses the window
// manager (elsewhere Qt's own type stays). Qt writes the type as it makes the native window, so this
// follows each making of it.
void setWindowType(QWidget* window, Keyboard keyboard);
// Gives the shown window the keyboard: the window manager activates it. A window that bypasses it
// (on XWayland) would have the compositor take back the focus it set, or leave the keys with nothing
// once it hides: it holds the keyboard instead, as an open menu does, until it hides, and the focus
// stays where it was. For any window of the application, self-placed or not.
void takeKeyboard(QWidget* window);

} // namespace SelfPlacedWindow
