#pragma once

#include <QRect>
#include <QString>

class TestDisplay;

// The visible window titled "GridWindow" on a test display, as the X server sees it; an empty
// rectangle when none is mapped.
QRect gridWindowGeometry(const TestDisplay& display);
// The same for the visible window with exactly that title.
QRect visibleWindowGeometry(const TestDisplay& display, const QString& title);
