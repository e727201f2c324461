#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class TestDisplay;

// Driving the real grid with the pointer on a test display, as a user does: where its icons stand at
// the default icon size, opening it under the pointer and dragging across it with xdotool.
namespace GridPointer {

// Where the tests put the pointer to ask for the grid: at the top middle of the screen, under the tray
// panel of the tests that have one.
inline const QPoint kOpeningPointer(800, 40);
// The middle of the grid's "+" button from the top-left corner of a grid window whose arrow points up
// at the tray item above it: lower than the button's edge, where a click may miss it.
inline const QPoint kPlusButton(33, 52);
// The add-action menu's width, in points.
constexpr int kAddActionMenuWidth = 240;
// The settings window's toolbar items are this wide, side by side from its left edge.
constexpr int kSettingsToolbarItemWidth = 96;

// Lets the test's event loop run for a while, so that D-Bus objects of the test keep answering.
void wait(int milliseconds);

// The global middle of an icon of a row: the special-actions row at the top, or the first row of the
// first category under its divider, in a grid of that many columns.
QPoint iconCenter(const QRect& window, int columns, int column, bool specialRow);

// Puts the pointer there, opens the grid with `qb open` and waits until its opening animation has
// ended; its window's frame, or an empty rectangle when it did not open.
QRect openGrid(const TestDisplay& display, const QString& busAddress, const QPoint& pointer);

// Presses at one place, moves the pointer to the other in that many steps (halfway calling the
// function when there is one), and lets go: after a short pause, or once the function before the release
// has returned true where there is one.
bool drag(const TestDisplay& display,
          const QPoint& from,
          const QPoint& to,
          int steps,
          const std::function<void()>& halfway = {},
          const std::function<bool()>& beforeRelease = {});

} // namespace GridPointer
