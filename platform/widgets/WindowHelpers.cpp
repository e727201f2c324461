#include "WindowHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowHelpers {

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void showCentred(QWidget* window)
{
    centreOnScreen(window);
    bringToFront(window);
}

} // namespace WindowHelpers
