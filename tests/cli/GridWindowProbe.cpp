/*
 * Finds the grid window by its exact title, and locates bars in a grab of it by counting blue
 * pixels row by row.
 */
#include "GridWindowProbe.h"

#include "support/TestDisplay.h"

#include <QColor>

QRect gridWindowGeometry(const TestDisplay& display)
{
    return windowGeometry(display, "^GridWindow$");
}

namespace {

bool isBarBlue(const QColor& color)
{
    return color.hue() >= 200 && color.hue() <= 225 && color.saturation() > 120 && color.value() > 150;
}

} // namespace

// The middle, as the fill's rounded ends thin it alike at its top and its bottom.
QList<int> barMiddles(const QImage& shown, const QRect& window)
{
    QList<int> middles;
    int top = -1;
    // The extra row past the image counts no blue, which closes a bar that touches the bottom
    // edge.
    for (int y = 0; y <= shown.height(); ++y) {
        int blue = 0;
        for (int x = 0; y < shown.height() && x < shown.width(); ++x)
            blue += isBarBlue(shown.pixelColor(x, y)) ? 1 : 0;
        const bool bar = blue >= 20;
        if (bar && top < 0)
            top = y;
        if (!bar && top >= 0) {
            // With rows 10 to 15 blue, y is 16 here and the middle is 12 below the window's top.
            middles.append(window.top() + (top + y - 1) / 2);
            top = -1;
        }
    }
    return middles;
}
