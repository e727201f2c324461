#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

// The private X server's screen as its compositor draws it, and F3 pressed on it with XTest: what the
// grid-opening benches see and do as a user would. Every wait gives up after a minute.
class CompositedScreen
{
public:
    // Connects to the display and puts the pointer there, where the grids open.
    CompositedScreen(const QString& display, QPoint pointer);
    ~CompositedScreen();
    CompositedScreen(const CompositedScreen&) = delete;
    CompositedScreen& operator=(const CompositedScreen&) = delete;

    // Connected, with a key for F3.
    bool isUsable() const;
    QRect wholeScreen() const;
    void pressF3();
    // The pixels of that part of the screen; empty when the server did not answer.
    QByteArray picture(const QRect& area);
    struct Opening
    {
        // Milliseconds from F3 until `first` differed from what it was before; -1 when it did not.
        double firstChange = -1;
        // Milliseconds from F3 to the last change of `whole` before it stayed still; -1 when it never did.
        double lastChange = -1;
    };
    // F3, the first change of one area, looked at without pause, then the last change of a larger one,
    // looked at every few milliseconds, before it stays still for stillMilliseconds.
    Opening timeF3ToStill(const QRect& first, const QRect& whole, int stillMilliseconds);
    // F3 again, and waits until the area is as it was before the opening; false when it stays otherwise.
    bool closeBackTo(const QRect& area, const QByteArray& closed);

    // Waits until the area differs from the picture; false when it did not within a minute.
    bool waitUntilOtherThan(const QRect& area, const QByteArray& picture);
    // Waits until the area shows the picture; false when it did not within a minute.
    bool waitUntilSameAs(const QRect& area, const QByteArray& picture);
    // Waits until a client owns the selection (a window manager "WM_S0", a system tray
    // "_NET_SYSTEM_TRAY_S0"); false when none did within a minute.
    bool waitForSelectionOwner(const char* selection);

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    QRect m_wholeScreen;
    xcb_keycode_t m_f3 = 0;
};
