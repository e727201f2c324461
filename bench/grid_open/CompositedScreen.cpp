#include "CompositedScreen.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

constexpr xcb_keysym_t kF3 = 0xffc0;
constexpr int kLimitMilliseconds = 60000;

} // namespace

CompositedScreen::CompositedScreen(const QString& display, QPoint pointer)
    : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
{
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    m_wholeScreen = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    if (xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, kF3)) {
        m_f3 = keycodes[0];
        free(keycodes);
    }
    xcb_key_symbols_free(symbols);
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
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, m_f3, XCB_CURRENT_TIME, m_root, 0, 0, 0);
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
    QByteArray pixels(reinterpret_cast<const char*>(xcb_get_image_data(reply)), xcb_get_image_data_length(reply));
    free(reply);
    return pixels;
}

double CompositedScreen::timeF3ToChange(const QRect& area)
{
    const QByteArray before = picture(area);
    QElapsedTimer timer;
    timer.start();
    pressF3();
    while (timer.elapsed() < kLimitMilliseconds) {
        if (picture(area) != before)
            return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    return -1;
}

bool CompositedScreen::closeBackTo(const QRect& area, const QByteArray& closed)
{
    pressF3();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kLimitMilliseconds) {
        if (picture(area) == closed)
            return true;
        QThread::msleep(5);
    }
    return false;
}
