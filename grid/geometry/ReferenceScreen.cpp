#include "ReferenceScreen.h"

#include "platform/widgets/ScreenHelpers.h"

#include <QGuiApplication>
#include <QScreen>

QScreen* ReferenceScreen::forPlacement(const QScreen* gridOpenedOnScreen)
{
    // The screen may have been disconnected while the grid was open: only a screen still listed is
    // taken, and the pointer is never dereferenced before that.
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == gridOpenedOnScreen)
            return screen;
    }
    if (QScreen* underPointer = ScreenHelpers::screenMouseIsOn())
        return underPointer;
    return QGuiApplication::primaryScreen();
}
