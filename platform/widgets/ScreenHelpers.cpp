#include "ScreenHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace ScreenHelpers {

QScreen* screenMouseIsOn()
{
    const QPoint pointer = QCursor::pos();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(pointer))
            return screen;
    }
    return nullptr;
}

} // namespace ScreenHelpers
