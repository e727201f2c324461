/*
 * Opens an X connection of its own, asks it for raw button presses and turns them into a signal.
 * If that fails, m_connection stays null, and both queries test for this before they talk to the
 * server. Once connected, the socket notifier drives readEvents(), while the queries wait for
 * their replies on the same connection.
 */
#include "GlobalPointerMonitor.h"

#include "platform/core/Logging.h"
#include "platform/widgets/X11Display.h"

#include <QCursor>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

GlobalPointerMonitor::GlobalPointerMonitor(QObject* parent)
    : QObject(parent)
{
    const std::optional<X11Display::Connection> display = X11Display::connect("watch the pointer");
    if (!display)
        return;
    xcb_connection_t* connection = display->connection;
    // A click on another application's window is seen: its press comes before the grab it makes. One
    // while a menu holds the pointer is not.
    if (!X11Display::selectRawButtonEvents(*display, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS,
                                           X11Display::UnderOtherGrabs::HeldBack)) {
        xcb_disconnect(connection);
        qCWarning(lcPlatform) << "The X display has no XInput 2: clicks outside the grid are not seen";
        return;
    }

    // Set only after the event selection succeeded, so a non-null m_connection means the presses
    // were asked for.
    m_connection = connection;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &GlobalPointerMonitor::readEvents);
}

GlobalPointerMonitor::~GlobalPointerMonitor()
{
    // The notifier watches the connection's file descriptor, so it goes before the disconnect
    // closes it.
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool GlobalPointerMonitor::anyButtonDown() const
{
    if (!m_connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const std::optional<X11Display::Pointer> pointer = X11Display::queryPointer({m_connection, root});
    // An X key-and-button mask holds modifier keys too; with Shift alone held, the masked value is
    // 0.
    constexpr uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3
        | XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
    // A query without an answer counts as no button down.
    return pointer && (pointer->mask & kButtons) != 0;
}

bool GlobalPointerMonitor::isPointerOver(const QWidget& window) const
{
    if (!m_connection)
        return window.frameGeometry().contains(QCursor::pos());
    const auto id = xcb_window_t(window.winId());
    // Both requests are sent before either reply is awaited, which saves a second round trip.
    const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(m_connection, id);
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(m_connection, id);
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(m_connection, pointerCookie, nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(m_connection, geometryCookie, nullptr);
    // win_x and win_y count from the window's own origin, so the rectangle starts at 0,0: in a
    // window 200 wide, 199 is inside and 200 is not. A missing reply counts as not over.
    const bool over = pointer && geometry && pointer->same_screen
        && QRect(0, 0, geometry->width, geometry->height).contains(pointer->win_x, pointer->win_y);
    std::free(pointer);
    std::free(geometry);
    return over;
}

void GlobalPointerMonitor::readEvents()
{
    // The queue is drained first, so several presses read in one go emit a single signal.
    bool pressed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if (X11Display::isRawButtonEvent(event, XCB_INPUT_RAW_BUTTON_PRESS))
            pressed = true;
        std::free(event);
    }
    // A broken connection can leave its descriptor readable, which would wake the notifier again
    // and again.
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        qCWarning(lcPlatform) << "Lost the X display connection that watches the pointer";
        return;
    }
    if (pressed)
        emit buttonPressed();
}
