/*
 * Talks to the X server over xcb connections separate from Qt's. Server replies are copied into
 * plain values and freed at once, while a connection from connect() stays open until its caller
 * disconnects it. Raw button events, once selected, arrive on the caller's own connection, where
 * isRawButtonEvent() tells them apart, and qtGlobalPosition() turns root window coordinates into
 * Qt's.
 */
#include "X11Display.h"

#include "platform/core/Logging.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

// The request reads the mask words straight after their header, so the two fields must stay
// adjacent in this order; the header's length of 1 counts this one 32-bit word.
struct XInputMask
{
    xcb_input_event_mask_t header;
    uint32_t mask;
};

// Tells the server which XInput 2 the connection speaks; false when the server has none. The server
// holds raw events back from a client of 2.0 while another client grabs the pointer, and sends them
// to a client of 2.1 or later.
bool speakXInput2(xcb_connection_t* connection, X11Display::UnderOtherGrabs underOtherGrabs)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    const uint16_t minorVersion = underOtherGrabs == X11Display::UnderOtherGrabs::Sent ? 2 : 0;
    xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, minorVersion), nullptr);
    const bool hasVersion2 = version && version->major_version >= 2;
    std::free(version);
    return hasVersion2;
}

} // namespace

bool X11Display::isServerReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the object is disconnected in both cases.
    const bool reachable = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reachable;
}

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
    // The number comes from DISPLAY: ":0.1" gives 1, so one step reaches the second screen's root.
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

bool X11Display::selectRawButtonEvents(const Connection& display, uint32_t eventMask, UnderOtherGrabs underOtherGrabs)
{
    if (!speakXInput2(display.connection, underOtherGrabs))
        return false;
    XInputMask mask {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, eventMask};
    xcb_input_xi_select_events(display.connection, display.root, 1, &mask.header);
    // The request waits in xcb's buffer until flushed. It is unchecked, so true means it was sent,
    // not that the server accepted it.
    xcb_flush(display.connection);
    return true;
}

bool X11Display::isRawButtonEvent(const void* event, uint16_t kind)
{
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(event);
    // The top bit marks an event that a client sent through SendEvent, and is masked off before
    // comparing.
    return (generic->response_type & 0x7f) == XCB_GE_GENERIC && generic->event_type == kind;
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
        // A screen 1921 device pixels wide at ratio 1.5 is 1281 wide in Qt, giving an extent of
        // 1922 that overlaps a neighbour starting at x 1921; at that pixel the neighbour, at
        // horizontal distance 0, wins.
        if (extent.contains(rootPosition) && (!holder || distance < holderDistance)) {
            holder = screen;
            holderDistance = distance;
        }
    }
    if (!holder)
        return rootPosition;
    const QPoint corner = holder->geometry().topLeft();
    // With corner (1920, 0) and ratio 2, root position (2920, 400) lies (1000, 400) from the
    // corner and becomes (2420, 200).
    return corner + (rootPosition - corner) / holder->devicePixelRatio();
}
