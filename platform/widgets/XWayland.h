#pragma once

// Whether the application's X server is XWayland, a Wayland compositor's, whose window management
// differs from an X window manager's: it places managed windows itself and says so only when they move.
namespace XWayland {

// True on the xcb platform when every screen is one of XWayland's outputs ("XWAYLAND<n>").
bool isTheXServer();

} // namespace XWayland
