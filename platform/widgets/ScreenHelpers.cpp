/*
 * Compares the pointer and a window's frame with screen rectangles, in Qt's global coordinates and
 * with no state kept between calls.
 */
#include "ScreenHelpers.h"

#include "platform/widgets/PointerPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ScreenHelpers {

QScreen* screenMouseIsOn()
{
    const QPoint pointer = PointerPosition::current();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(pointer))
            return screen;
    }
    return nullptr;
}

void keepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen || !window->isVisible())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // QRect's right() is the last column inside, hence the + 1: in an area from 0 to 1919, a frame
    // 300 wide at 1700 moves to 1620.
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        window->move(window->pos() + QPoint(left - frame.left(), top - frame.top()));
}

} // namespace ScreenHelpers
