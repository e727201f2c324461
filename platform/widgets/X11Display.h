#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// What the watchers of the whole X display share: a connection of their own beside Qt's, and the
// pointer as the server sees it now.
namespace X11Display {

// Whether an X server answers at $DISPLAY; asked before Qt starts, so that the application can say
// what it needs rather than let the toolkit abort.
bool isServerReachable();

struct Connection
{
    xcb_connection_t* connection = nullptr;
    uint32_t root = 0;
};

struct Pointer
{
    QPoint position;
    // The key and button state (XCB_KEY_BUT_MASK_*).
    uint16_t mask = 0;
};

// A new connection to the display Qt runs on, with the root window of its screen; nothing, and a
// warning naming what goes unwatched, when Qt runs on no X display or the connection fails.
std::optional<Connection> connect(const char* purpose);
std::optional<Pointer> queryPointer(const Connection& display);
// Which raw button events the server sends while another client grabs the pointer, as a drag's source
// and an open menu do.
enum class UnderOtherGrabs { HeldBack, Sent };

// Asks for the XInput raw button events of eventMask (XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_*) from
// every pointer, on the root window. A button pressed on a window grabs the pointer for that window's
// client until its release. False when the server lacks XInput 2.
bool selectRawButtonEvents(const Connection& display, uint32_t eventMask, UnderOtherGrabs underOtherGrabs);
// Whether an event from such a connection is a raw button event of that kind (XCB_INPUT_RAW_BUTTON_*).
bool isRawButtonEvent(const void* event, uint16_t kind);
// A position on the root window (device pixels) in Qt's global coordinates, which keep each
// screen's top-left corner and scale the distance from it down by the screen's device pixel ratio.
QPoint qtGlobalPosition(QPoint rootPosition);

} // namespace X11Display
