#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class TestDisplay;

// Driving the real grid with the pointer on a test display, as a user does: where its icons stand at
// the default icon size, opening it under the pointer and dragging across it with xdotool.
namespace GridPointer {

// Lets the test's event loop run for a while, so that D-Bus objects of the test keep answering.
void wait(int milliseconds);

// The global middle of an icon of a row: the special-actions row at the top, or the first row of the
// first category under its divider, in a grid of that many columns.
QPoint iconCenter(const QRect& window, int columns, int column, bool specialRow);

// Puts the pointer there, opens the grid with `qb open` and waits until its opening animation has
// ended; its window's frame, or an empty rectangle when it did not open.
QRect openGrid(const TestDisplay& display, const QString& busAddress, const QPoint& pointer);

// Presses at one place, moves the pointer to the other in that many steps (halfway calling the
// function when there is one), and lets go.
bool drag(const TestDisplay& display,
          const QPoint& from,
          const QPoint& to,
          int steps,
          const std::function<void()>& halfway = {});

} // namespace GridPointer
