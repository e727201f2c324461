#pragma once

#include "support/WindowGeometry.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class TestDisplay;

// The visible window titled "GridWindow" on a test display, as the X server sees it; an empty
// rectangle when none is mapped.
QRect gridWindowGeometry(const TestDisplay& display);

// The global middles of the bands of rows of a grab of the grid window that carry a long stretch of
// the task rows' bar blue, top to bottom.
QList<int> barMiddles(const QImage& shown, const QRect& window);
