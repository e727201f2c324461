#include "X11Display.h"

#include "platform/core/Logging.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

#include <cstdlib>
#include <xcb/xcb.h>

std::optional<X11Display::Connection> X11Display::connect(const char* purpose)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        qCWarning(lcPlatform).noquote() << QStringLiteral("Could not connect to the X display to %1").arg(purpose);
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return Connection {connection, screens.data->root};
}

std::optional<X11Display::Pointer> X11Display::queryPointer(const Connection& display)
{
    xcb_query_pointer_reply_t* reply
        = xcb_query_pointer_reply(display.connection, xcb_query_pointer(display.connection, display.root), nullptr);
    if (!reply)
        return std::nullopt;
    const Pointer pointer {QPoint(reply->root_x, reply->root_y), reply->mask};
    std::free(reply);
    return pointer;
}

QPoint X11Display::qtGlobalPosition(QPoint rootPosition)
{
    // Qt keeps each screen's corner and rounds its scaled size, so a screen's device-pixel extent is
    // known to a pixel: where two extents share that pixel, the screen whose corner is nearer wins.
    const QScreen* holder = nullptr;
    int holderDistance = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        const QRect extent(geometry.topLeft(),
                           QSize(qCeil(geometry.width() * scale), qCeil(geometry.height() * scale)));
        const int distance = (rootPosition - geometry.topLeft()).manhattanLength();
        if (extent.contains(rootPosition) && (!holder || distance < holderDistance)) {
            holder = screen;
            holderDistance = distance;
        }
    }
    if (!holder)
        return rootPosition;
    const QPoint corner = holder->geometry().topLeft();
    return corner + (rootPosition - corner) / holder->devicePixelRatio();
}
