#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Opening the application's own windows. A tray application has no window in front when one of its
// windows opens, so each brings the application forward itself; otherwise it could open behind the
// window the user works in. Each keeps its title bar and its buttons on the screen's free area, so a
// window taller or wider than that area shrinks to it and scrolls what does not fit.
namespace WindowHelpers {

// The room the window manager's frame takes around the window: the frame it has once framed, and
// before that room enough for a title bar and borders, which the window manager adds only after
// the window is placed.
QMargins frameMargins(const QWidget* window);

// Where the window itself may lie with its frame on the free area of its screen (the primary one
// before it has one); empty without a screen.
QRect clientArea(const QWidget* window);

// Sizes the window as its content asks, no larger than the client area.
void fitToContent(QWidget* window);

// Moves the window, shrunk to fit, so its frame is centred on the free area of its screen; without
// a screen it stays where it is.
void centreOnScreen(QWidget* window);

// Shows the window, raises it above the others and gives it the keyboard focus.
void bringToFront(QWidget* window);

// Both in turn: the window opens centred and in front.
void showCentred(QWidget* window);

} // namespace WindowHelpers
