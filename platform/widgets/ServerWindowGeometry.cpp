/*
 * Asks the X server, over Qt's own connection, where a window's top-left corner lies on the root
 * window, and joins that position to the size Qt holds. Each query blocks until its reply arrives.
 * If one fails, the answer falls back to Qt's geometry.
 */
#include "ServerWindowGeometry.h"

#include "platform/widgets/X11Display.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace {

// The window's top-left corner on its root window, through a window manager's frame if it has one.
std::optional<QPoint> rootPosition(xcb_connection_t* connection, xcb_window_t window)
{
    // Only the root is taken from this reply: its x and y are relative to the parent, which is the
    // frame once a window manager has reparented the window.
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    xcb_translate_coordinates_reply_t* translated = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    if (!translated)
        return std::nullopt;
    const QPoint position(translated->dst_x, translated->dst_y);
    std::free(translated);
    return position;
}

} // namespace

QRect ServerWindowGeometry::of(const QWidget& window)
{
    const QRect believed = window.geometry();
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb") || !window.isWindow()
        || !window.testAttribute(Qt::WA_WState_Created))
        return believed;
    // winId() would create a missing native window, which the WA_WState_Created test above rules
    // out.
    const std::optional<QPoint> position = rootPosition(connection, static_cast<xcb_window_t>(window.winId()));
    return position ? QRect(X11Display::qtGlobalPosition(*position), believed.size()) : believed;
}
