#include "DragTargetGeometry.h"

#include "platform/widgets/ServerWindowGeometry.h"
#include "platform/widgets/XWayland.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

uint32_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const uint32_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

void DragTargetGeometry::install()
{
    static bool installed = false;
    if (!qGuiApp)
        return;
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // An X window manager tells of every move, so Qt knows where the windows stand; asking the server at
    // every step of a drag would only slow the answers the dragging program waits for.
    if (installed || !connection || !XWayland::isTheXServer())
        return;
    installed = true;
    // Kept for the application's life: the application does not own its event filters.
    qGuiApp->installNativeEventFilter(
        new DragTargetGeometry(internAtom(connection, "XdndEnter"), internAtom(connection, "XdndPosition")));
}

DragTargetGeometry::DragTargetGeometry(uint32_t enterAtom, uint32_t positionAtom)
    : m_enterAtom(enterAtom)
    , m_positionAtom(positionAtom)
{
}

bool DragTargetGeometry::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (eventType != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type == XCB_ATOM_NONE || (client->type != m_enterAtom && client->type != m_positionAtom))
        return false;
    QWidget* window = QWidget::find(client->window);
    if (!window || !window->isWindow() || !window->isVisible())
        return false;
    // Asking the window to stand where it stands moves nothing, and Qt takes the place as the window's.
    const QRect onServer = ServerWindowGeometry::of(*window);
    if (onServer.topLeft() != window->geometry().topLeft())
        window->move(onServer.topLeft());
    return false;
}
