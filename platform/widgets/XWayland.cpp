/*
 * Recognises XWayland by the names of Qt's screens; an empty list is ruled out first, since all_of
 * would accept it.
 */
#include "XWayland.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

bool XWayland::isTheXServer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return !screens.isEmpty() && std::all_of(screens.cbegin(), screens.cend(), [](const QScreen* screen) {
        return screen->name().startsWith(QLatin1String("XWAYLAND"));
    });
}
