/*
 * Drives and watches an X display over one xcb connection, faking F3 and comparing raw pixels of
 * the root window. The pixels are read by picture(), which the timing and the waits call in a
 * loop, so each look costs a round trip to the server. The loops check their time limit between
 * looks.
 */
#include "CompositedScreen.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

constexpr xcb_keysym_t kF3 = 0xffc0;
constexpr int kLimitMilliseconds = 60000;
// Often enough to date the last change closely, seldom enough to leave the X server to the programs.
constexpr int kLookEveryMilliseconds = 5;

} // namespace

CompositedScreen::CompositedScreen(const QString& display, QPoint pointer)
    : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
{
    // xcb_connect returns a connection object even when it fails, so the failure has to be asked
    // for. m_f3 then stays 0 and isUsable() is false.
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    m_wholeScreen = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    // The lookup gives null when no key produces F3, which leaves m_f3 at 0. Otherwise it gives an
    // allocated list that the caller frees, and its first keycode is used.
    if (xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, kF3)) {
        m_f3 = keycodes[0];
        free(keycodes);
    }
    xcb_key_symbols_free(symbols);
    // With the root as destination and no source window, the coordinates are absolute positions on
    // the screen.
    xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, int16_t(pointer.x()), int16_t(pointer.y()));
    xcb_flush(m_connection);
}

CompositedScreen::~CompositedScreen()
{
    xcb_disconnect(m_connection);
}

bool CompositedScreen::isUsable() const
{
    return !xcb_connection_has_error(m_connection) && m_f3 != 0;
}

QRect CompositedScreen::wholeScreen() const
{
    return m_wholeScreen;
}

void CompositedScreen::pressF3()
{
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, m_f3, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    // Without the release the server would hold F3 down, and the next press would not be a fresh
    // one.
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, m_f3, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    // xcb buffers requests, so without the flush the key could wait in this process while the
    // caller's clock runs.
    xcb_flush(m_connection);
}

QByteArray CompositedScreen::picture(const QRect& area)
{
    xcb_get_image_reply_t* reply
        = xcb_get_image_reply(m_connection,
                              xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()),
                                            int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                              nullptr);
    if (!reply)
        return {};
    // Copies the pixels, since they lie inside the reply that is freed next.
    QByteArray pixels(reinterpret_cast<const char*>(xcb_get_image_data(reply)), xcb_get_image_data_length(reply));
    free(reply);
    return pixels;
}

CompositedScreen::Opening CompositedScreen::timeF3ToStill(const QRect& first, const QRect& whole, int stillMilliseconds)
{
    // Read before the key is sent, so that it shows the area without any effect of F3.
    const QByteArray before = picture(first);
    QElapsedTimer timer;
    timer.start();
    pressF3();
    Opening opening;
    while (opening.firstChange < 0 && timer.elapsed() < kLimitMilliseconds) {
        if (picture(first) != before)
            opening.firstChange = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    // Nothing changed within the limit: both figures are returned as -1.
    if (opening.firstChange < 0)
        return opening;
    QByteArray shown = picture(whole);
    double lastChange = opening.firstChange;
    while (timer.elapsed() < kLimitMilliseconds) {
        QThread::msleep(kLookEveryMilliseconds);
        QByteArray now = picture(whole);
        // Read once the picture has arrived, so a change is dated by when it was seen, up to one
        // sleep and one round trip late.
        const double at = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        // Each change restarts the still period. With stillMilliseconds at 300 and a last change
        // at 180 ms, the loop ends at the first unchanged look from 480 ms on and reports 180. If
        // the limit comes first, lastChange stays -1.
        if (now != shown) {
            shown = std::move(now);
            lastChange = at;
        } else if (at - lastChange >= stillMilliseconds) {
            opening.lastChange = lastChange;
            break;
        }
    }
    return opening;
}

bool CompositedScreen::waitUntilOtherThan(const QRect& area, const QByteArray& before)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kLimitMilliseconds) {
        if (picture(area) != before)
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool CompositedScreen::waitForSelectionOwner(const char* selection)
{
    // The 0 has the server create the atom if it does not exist yet, so the wait can begin before
    // the awaited client has named the selection.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(selection)), selection), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t name = atom->atom;
    free(atom);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kLimitMilliseconds) {
        xcb_get_selection_owner_reply_t* owner
            = xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, name), nullptr);
        // A failed request counts as no owner and is tried again until the limit.
        const bool owned = owner && owner->owner != XCB_NONE;
        free(owner);
        if (owned)
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool CompositedScreen::closeBackTo(const QRect& area, const QByteArray& closed)
{
    // Relies on F3 closing an open grid; pressed with the grid closed, it would open it instead.
    // The picture in closed must date from before the opening.
    pressF3();
    return waitUntilSameAs(area, closed);
}

bool CompositedScreen::waitUntilSameAs(const QRect& area, const QByteArray& wanted)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kLimitMilliseconds) {
        if (picture(area) == wanted)
            return true;
        QThread::msleep(kLookEveryMilliseconds);
    }
    return false;
}
