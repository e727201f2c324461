#pragma once

#include <QRect>
#include <QString>

class TestDisplay;

// The visible window of that title on a test display, as the X server sees it; an empty rectangle
// when none is mapped.
QRect visibleWindowGeometry(const TestDisplay& display, const QString& title);
// The grid window's ("GridWindow").
QRect gridWindowGeometry(const TestDisplay& display);
