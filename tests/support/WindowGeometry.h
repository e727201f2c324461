#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class TestDisplay;

// The visible window whose title matches the pattern (xdotool's regular expression) on a test
// display, as the X server sees it; an empty rectangle when none is mapped.
QRect windowGeometry(const TestDisplay& display, const QString& titlePattern);
// The visible window whose title matches the pattern with the frame its window manager drew around it
// (title bar, borders), as the user sees it on the screen; an empty rectangle when none is mapped.
QRect framedWindowGeometry(const TestDisplay& display, const QString& titlePattern);
// What `read` gives once two readings in a row agree and are not empty: a window manager places and
// sizes a new window in steps. The last reading when it never settles.
QRect settledGeometry(const std::function<QRect()>& read);
// "(x, y) w x h", for a test's failure message.
std::string describeGeometry(const QRect& geometry);
// The X ids of the visible windows whose titles match the pattern; none when no window does.
QStringList shownWindowIds(const TestDisplay& display, const QString& titlePattern);
// Every visible window whose class name matches the pattern, such as a program's untitled menus.
QList<QRect> windowGeometriesOfClass(const TestDisplay& display, const QString& classNamePattern);
// Whether the X server sends the pointer's events to the visible window whose title matches the
// pattern: a grid window lets the pointer through until its first frame is out, and on a display
// without a window manager the keys go to the window under the pointer.
bool pointerIsOver(const TestDisplay& display, const QString& titlePattern);
