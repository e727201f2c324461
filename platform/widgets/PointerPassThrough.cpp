#include "PointerPassThrough.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

void PointerPassThrough::setPassesPointerThrough(QWidget* window, bool passes)
{
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow())
        return;
    // Qt has agreed on an XFIXES version of 2 or later on this connection already, as the server wants
    // before it takes a region request.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!passes) {
        // No region: the window takes input over its whole shape again.
        xcb_xfixes_set_window_shape_region(connection, id, XCB_SHAPE_SK_INPUT, 0, 0, XCB_NONE);
        return;
    }
    const xcb_xfixes_region_t empty = xcb_generate_id(connection);
    xcb_xfixes_create_region(connection, empty, 0, nullptr);
    xcb_xfixes_set_window_shape_region(connection, id, XCB_SHAPE_SK_INPUT, 0, 0, empty);
    xcb_xfixes_destroy_region(connection, empty);
}
