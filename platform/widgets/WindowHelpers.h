#pragma once

class QWidget;

// Opening the application's own windows. A tray application has no window in front when one of its
// windows opens, so each brings the application forward itself; otherwise it could open behind the
// window the user works in.
namespace WindowHelpers {

// Moves the window so its centre is the centre of the primary screen's available area; without a
// screen it stays where it is.
void centreOnScreen(QWidget* window);

// Shows the window, raises it above the others and gives it the keyboard focus.
void bringToFront(QWidget* window);

// Both in turn: the window opens centred and in front.
void showCentred(QWidget* window);

} // namespace WindowHelpers
