#include "GlobalPointerMonitor.h"

#include "platform/core/Logging.h"
#include "platform/widgets/X11Display.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

struct XInputMask
{
    xcb_input_event_mask_t header;
    uint32_t mask;
};

// The major opcode of the XInput extension, or 0 when the server lacks XInput 2.
uint8_t xinputOpcode(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return 0;
    xcb_input_xi_query_version_reply_t* version
        = xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 0), nullptr);
    const bool hasVersion2 = version && version->major_version >= 2;
    std::free(version);
    return hasVersion2 ? extension->major_opcode : 0;
}

} // namespace

GlobalPointerMonitor::GlobalPointerMonitor(QObject* parent)
    : QObject(parent)
{
    const std::optional<X11Display::Connection> display = X11Display::connect("watch the pointer");
    if (!display)
        return;
    xcb_connection_t* connection = display->connection;
    const uint8_t opcode = xinputOpcode(connection);
    if (opcode == 0) {
        xcb_disconnect(connection);
        qCWarning(lcPlatform) << "The X display has no XInput 2: clicks outside the grid are not seen";
        return;
    }
    // Raw events reach the root window whoever holds a grab, so a click inside another
    // application's menu is seen as well.
    XInputMask mask {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(connection, display->root, 1, &mask.header);
    xcb_flush(connection);

    m_connection = connection;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &GlobalPointerMonitor::readEvents);
}

GlobalPointerMonitor::~GlobalPointerMonitor()
{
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
    constexpr uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3
        | XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
    return pointer && (pointer->mask & kButtons) != 0;
}

void GlobalPointerMonitor::readEvents()
{
    bool pressed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC
            && reinterpret_cast<xcb_ge_generic_event_t*>(event)->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
            pressed = true;
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        qCWarning(lcPlatform) << "Lost the X display connection that watches the pointer";
        return;
    }
    if (pressed)
        emit buttonPressed();
}
