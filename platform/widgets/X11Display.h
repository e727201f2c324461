#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// What the watchers of the whole X display share: a connection of their own beside Qt's, and the
// pointer as the server sees it now.
namespace X11Display {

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

} // namespace X11Display
