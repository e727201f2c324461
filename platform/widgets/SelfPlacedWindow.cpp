/*
 * Lets one window flag, Qt::BypassWindowManagerHint, steer everything: flags() adds it where it is
 * needed, and the other functions read it back from the window. A window that carries it gets an X
 * window type and grabs the keyboard; others keep Qt's type and ask to be activated.
 */
#include "SelfPlacedWindow.h"

#include "platform/widgets/XWayland.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // Waits for the server's reply. The 0 lets the server create an unknown name, so XCB_ATOM_NONE
    // means the request failed.
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return result;
}

} // namespace

Qt::WindowFlags SelfPlacedWindow::flags(Qt::WindowFlags flags)
{
    return XWayland::isTheXServer() ? flags | Qt::BypassWindowManagerHint : flags;
}

void SelfPlacedWindow::setWindowType(QWidget* window, Keyboard keyboard)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // internalWinId() does not create a native window, as winId() would.
    if (!x11 || !window->internalWinId() || !window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return;
    xcb_connection_t* connection = x11->connection();
    // Qt calls a Qt::Tool window a utility window, which the compositor would never give the keyboard.
    const xcb_atom_t type = atom(
        connection, keyboard == Keyboard::Takes ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_NOTIFICATION");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->internalWinId()),
                        atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    // xcb buffers its requests; the type has to reach the server before the window maps.
    xcb_flush(connection);
}

void SelfPlacedWindow::takeKeyboard(QWidget* window)
{
    if (window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        window->grabKeyboard();
    else
        window->activateWindow();
}
