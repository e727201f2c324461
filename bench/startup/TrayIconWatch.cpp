/*
 * Follows a tray icon over one X connection, combining events with questions to the server. The
 * constructor asks for the root window's substructure events, which then queue on the connection
 * until waitForIcon reads them. There a reparent event picks the candidate window by pid and by
 * panel, and the candidate is asked about until it is both viewable and drawn. waitForTrayHost
 * only polls the selection's owner and takes no events off the queue, so it may run first on the
 * same object.
 */
#include "TrayIconWatch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <thread>
#include <xcb/xcb.h>

namespace {

// trayer names its panel window so; the tests find it by the same name.
const QByteArray kPanelName = "panel";
// Both programs' pictures have far more pixels this dark than this; the panel has none.
constexpr int kInkLightness = 100;
constexpr int kInkPixels = 20;

// xcb hands out replies in malloc'ed memory that the caller must free; a null reply, as from a
// failed request, needs no freeing and tests false.
template<typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

unsigned internAtom(xcb_connection_t* connection, const char* name)
{
    // The 0 is only_if_exists: the atom is created if no program has used it yet, so a watch made
    // before the tray host still gets a usable one.
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : unsigned(XCB_ATOM_NONE);
}

} // namespace

TrayIconWatch::TrayIconWatch(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // xcb_connect returns an object even on failure, and that has to be disconnected too;
    // m_connection then stays null, which both waits take as failure.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    m_pidAtom = internAtom(connection, "_NET_WM_PID");
    m_trayAtom = internAtom(connection, "_NET_SYSTEM_TRAY_S0");
    m_nameAtom = internAtom(connection, "WM_NAME");
    // A tray host reparents the icon's window out of the root window: the root hears of it.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &events);
    // Requests are buffered on this side: until the flush the server may not know of the event
    // mask, and earlier reparentings would go unreported.
    xcb_flush(connection);
}

TrayIconWatch::~TrayIconWatch()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool TrayIconWatch::waitForTrayHost(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_connection && std::chrono::steady_clock::now() < deadline) {
        const auto owner = owned(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_trayAtom), nullptr));
        if (owner && owner->owner != XCB_WINDOW_NONE)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool TrayIconWatch::waitForIcon(qint64 pid, std::chrono::milliseconds timeout)
{
    if (!m_connection)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    xcb_window_t icon = XCB_WINDOW_NONE;
    while (std::chrono::steady_clock::now() < deadline) {
        // Once embedded, the icon shows when its window and the host's around it are all mapped and the
        // program has drawn it.
        if (icon != XCB_WINDOW_NONE && isViewable(icon) && isDrawn(icon))
            return true;
        // Emptying the queue before poll matters: events that came in along with earlier replies
        // are already off the socket and would not wake it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit marks events sent by another client: 149 is 128 + 21, a reparent
            // notification too.
            if ((event->response_type & ~0x80) == XCB_REPARENT_NOTIFY) {
                const auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
                if (reparent->parent != m_root && belongsTo(reparent->window, pid) && isInPanel(reparent->parent))
                    icon = reparent->window;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection))
            return false;
        // Woken by the next event; while an embedded icon waits to be shown, its state is asked often.
        pollfd descriptor {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&descriptor, 1, icon != XCB_WINDOW_NONE ? 1 : 50);
    }
    return false;
}

bool TrayIconWatch::belongsTo(unsigned window, qint64 pid)
{
    const auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A window without the property yields a length of 0, so the value is read only when it is
    // there.
    return reply && xcb_get_property_value_length(reply.get()) == 4
        && *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == static_cast<uint32_t>(pid);
}

bool TrayIconWatch::isInPanel(unsigned window)
{
    // Climbs one parent at a time; reaching the root, or a window that has vanished and gives no
    // reply, ends it with false.
    while (window != XCB_WINDOW_NONE && window != m_root) {
        const auto name = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_nameAtom, XCB_ATOM_ANY, 0, 64), nullptr));
        if (name
            && QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                          xcb_get_property_value_length(name.get()))
                == kPanelName)
            return true;
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        window = tree ? tree->parent : unsigned(XCB_WINDOW_NONE);
    }
    return false;
}

bool TrayIconWatch::isViewable(unsigned window)
{
    const auto attributes = owned(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable, unlike merely mapped, means that every ancestor is mapped as well.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool TrayIconWatch::isDrawn(unsigned window)
{
    // waitForIcon asks isViewable first because the server refuses an image of a window that is
    // not viewable.
    const auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32))
        return false;
    const auto image = owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    if (!image)
        return false;
    // Four bytes a pixel, blue first, on Xvfb's 24- and 32-bit visuals.
    const uint8_t* pixels = xcb_get_image_data(image.get());
    const int count = xcb_get_image_data_length(image.get()) / 4;
    int ink = 0;
    for (int index = 0; index < count; ++index) {
        const uint8_t* pixel = pixels + 4 * index;
        // Mean of the strongest and weakest colour, the fourth byte ignored: 30, 30, 30 gives 30
        // and counts as ink, while 200, 60, 40 gives (200 + 40) / 2 = 120 and does not.
        const int lightness = (std::max({pixel[0], pixel[1], pixel[2]}) + std::min({pixel[0], pixel[1], pixel[2]})) / 2;
        ink += lightness < kInkLightness ? 1 : 0;
    }
    return ink >= kInkPixels;
}
