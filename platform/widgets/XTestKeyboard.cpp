/*
 * Sends Ctrl+V by faking key events on a short-lived X connection of its own. sendPasteShortcut()
 * opens and closes the connection; in between, sendOn() checks for XTest, translates the two
 * symbols into this keyboard's key codes and sends the four events. Failure travels back as a
 * translated sentence, and an empty string means success.
 */
#include "XTestKeyboard.h"

#include "platform/widgets/X11Display.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace XTestKeyboard {

namespace {

constexpr xcb_keysym_t kControlLeft = 0xffe3;
constexpr xcb_keysym_t kLetterV = 0x0076;

QString tr(const char* text)
{
    return QCoreApplication::translate("XTestKeyboard", text);
}

// The first key that gives the symbol on this keyboard; 0 for none.
xcb_keycode_t keycodeFor(xcb_key_symbols_t* symbols, xcb_keysym_t symbol)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, symbol);
    // The list ends with XCB_NO_SYMBOL and is null when no key gives the symbol; both cases become
    // 0, which sendOn() reports as a missing key.
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code == XCB_NO_SYMBOL ? 0 : code;
}

bool fakeKey(xcb_connection_t* connection, uint8_t type, xcb_keycode_t code)
{
    // Waiting for the server's answer to each event reveals a refusal, and means the event has
    // been processed before the next is sent.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_test_fake_input_checked(connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
    std::free(error);
    return error == nullptr;
}

QString sendOn(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_test_id);
    if (!extension || !extension->present)
        return tr("The X server does not offer the XTest extension.");
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (!symbols)
        return tr("The keyboard's layout could not be read.");
    const xcb_keycode_t control = keycodeFor(symbols, kControlLeft);
    const xcb_keycode_t letter = keycodeFor(symbols, kLetterV);
    xcb_key_symbols_free(symbols);
    if (!control || !letter)
        return tr("The keyboard has no Ctrl or V key.");
    // Every key pressed is released again, even after a refused press, so no key stays held down.
    const bool pressed = fakeKey(connection, XCB_KEY_PRESS, control) && fakeKey(connection, XCB_KEY_PRESS, letter);
    const bool released = fakeKey(connection, XCB_KEY_RELEASE, letter) && fakeKey(connection, XCB_KEY_RELEASE, control);
    return pressed && released ? QString() : tr("The X server refused the key presses.");
}

} // namespace

bool canTypeIntoOtherApplications()
{
    // A Qt application can run on xcb inside a Wayland session, through XWayland, so the platform
    // name alone does not settle it; either variable pointing to Wayland makes the answer false.
    return QGuiApplication::platformName() == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland");
}

QString sendPasteShortcut()
{
    const std::optional<X11Display::Connection> display = X11Display::connect("type text");
    if (!display)
        return tr("There is no X display to send the keys to.");
    const QString error = sendOn(display->connection);
    xcb_disconnect(display->connection);
    return error;
}

} // namespace XTestKeyboard
