/*
 * Holds an XInput 2 grab on the pointer while Alt is down, the window is visible and the pointer
 * is inside it. refresh() does one check and starts a timer if Alt is held; each tick runs
 * follow(), which compares those conditions with the present state and grabs or ungrabs to match.
 * release() ends both the polling and the grab, and a nonzero m_deviceId is the one record that a
 * grab is held.
 */
#include "AltHeldPointerGrab.h"

#include "platform/core/Logging.h"
#include "platform/widgets/AltKeyPoller.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

xcb_connection_t* qtConnection()
{
    // Null on other platforms. isPointerOverWindow() then answers false, so follow() never gets as
    // far as grabbing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

AltHeldPointerGrab::AltHeldPointerGrab(QWidget* window)
    : m_window(window)
{
    m_follower.setInterval(AltKeyPoller::kPollIntervalMilliseconds);
    connect(&m_follower, &QTimer::timeout, this, &AltHeldPointerGrab::follow);
}

AltHeldPointerGrab::~AltHeldPointerGrab()
{
    release();
}

void AltHeldPointerGrab::refresh()
{
    // follow() runs before the timer is started because it may call release(), which stops the
    // timer. An active timer is left alone, so repeated key events do not restart its interval and
    // put off the next check.
    follow();
    if (m_window && m_window->isVisible() && AltKeyPoller::isAltHeld() && !m_follower.isActive())
        m_follower.start();
}

void AltHeldPointerGrab::follow()
{
    if (!m_window || !m_window->isVisible() || !AltKeyPoller::isAltHeld()) {
        release();
        return;
    }
    // Leaving the window drops only the grab and not the timer, so that the pointer's return with
    // Alt still held is noticed. A failed grab leaves isHeld() false and is therefore tried again
    // at the next tick.
    if (!isPointerOverWindow())
        ungrab();
    else if (!isHeld())
        grab();
}

bool AltHeldPointerGrab::isPointerOverWindow() const
{
    // The window is used unchecked here and in grab(); follow() has already tested it.
    xcb_connection_t* connection = qtConnection();
    if (!connection)
        return false;
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, static_cast<xcb_window_t>(m_window->winId())), nullptr);
    if (!pointer)
        return false;
    // The window's own pixels, as the server reports the pointer in them.
    const QSize size = m_window->size() * m_window->devicePixelRatioF();
    // The coordinates are relative to the window and the far edges are excluded: a 400-wide window
    // at ratio 2 spans 0 to 799. On another screen they say nothing about this window, hence
    // same_screen.
    const bool over = pointer->same_screen && pointer->win_x >= 0 && pointer->win_y >= 0
        && pointer->win_x < size.width() && pointer->win_y < size.height();
    std::free(pointer);
    return over;
}

bool AltHeldPointerGrab::grab()
{
    xcb_connection_t* connection = qtConnection();
    if (!connection)
        return false;
    // The pointer the keyboard's events are paired with: the one the user holds Alt for.
    xcb_input_xi_get_client_pointer_reply_t* pointer = xcb_input_xi_get_client_pointer_reply(
        connection, xcb_input_xi_get_client_pointer(connection, XCB_NONE), nullptr);
    if (!pointer)
        return false;
    const uint16_t device = pointer->deviceid;
    std::free(pointer);
    uint32_t mask = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE
        | XCB_INPUT_XI_EVENT_MASK_MOTION | XCB_INPUT_XI_EVENT_MASK_ENTER | XCB_INPUT_XI_EVENT_MASK_LEAVE;
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    // Both modes are asynchronous, so events keep flowing during the grab instead of being frozen
    // until allowed. The 1 is the mask's length in 32-bit words.
    xcb_input_xi_grab_device_reply_t* grabbed = xcb_input_xi_grab_device_reply(
        connection,
        xcb_input_xi_grab_device(connection, window, XCB_CURRENT_TIME, XCB_CURSOR_NONE, device,
                                 XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_OWNER_OWNER,
                                 1, &mask),
        nullptr);
    const bool success = grabbed && grabbed->status == XCB_GRAB_STATUS_SUCCESS;
    // Another program holding the pointer, as a drag's source does, keeps it: Alt-clicks go where
    // they went before.
    if (!success)
        qCDebug(lcPlatform) << "Could not hold the pointer while Alt is held, status"
                            << (grabbed ? int(grabbed->status) : -1);
    std::free(grabbed);
    if (success)
        m_deviceId = device;
    return success;
}

void AltHeldPointerGrab::release()
{
    m_follower.stop();
    ungrab();
}

void AltHeldPointerGrab::ungrab()
{
    // Makes release() harmless when nothing is held, as in the destructor after an earlier
    // release.
    if (!isHeld())
        return;
    if (xcb_connection_t* connection = qtConnection()) {
        xcb_input_xi_ungrab_device(connection, XCB_CURRENT_TIME, m_deviceId);
        // The ungrab request has no reply to wait for, so without the flush it could sit in the
        // output buffer while the pointer stays held.
        xcb_flush(connection);
    }
    m_deviceId = 0;
}
