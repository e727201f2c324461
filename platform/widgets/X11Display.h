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
// A position on the root window (device pixels) in Qt's global coordinates, which keep each
// screen's top-left corner and scale the distance from it down by the screen's device pixel ratio.
QPoint qtGlobalPosition(QPoint rootPosition);

} // namespace X11Display
