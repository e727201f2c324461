#pragma once

#include <QRect>

class TestDisplay;

// The visible window titled "GridWindow" on a test display, as the X server sees it; an empty
// rectangle when none is mapped.
QRect gridWindowGeometry(const TestDisplay& display);
