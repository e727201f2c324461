#pragma once

#include <QList>
#include <QRect>
#include <QString>

class TestDisplay;

// The visible window whose title matches the pattern (xdotool's regular expression) on a test
// display, as the X server sees it; an empty rectangle when none is mapped.
QRect windowGeometry(const TestDisplay& display, const QString& titlePattern);
// Every visible window whose class name matches the pattern, such as a program's untitled menus.
QList<QRect> windowGeometriesOfClass(const TestDisplay& display, const QString& classNamePattern);
