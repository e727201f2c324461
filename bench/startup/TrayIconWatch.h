#pragma once

#include <QString>

#include <chrono>

struct xcb_connection_t;

// Watches an X display for a program's tray icon to appear in an XEmbed tray host: the icon's window,
// which carries the program's pid, is taken out of the root window into the host's panel, is viewable
// there and shows the program's drawing (pixels darker than the panel behind it, as the tests of the
// tray item tell it). That is the moment a user sees the icon; a StatusNotifierItem registration, an
// icon window not yet embedded, or one embedded but not yet painted by its busy program shows nothing. Each wait sees
// only what happens after it began watching, so it is made before the program starts.
class TrayIconWatch
{
public:
    explicit TrayIconWatch(const QString& display);
    ~TrayIconWatch();

    TrayIconWatch(const TrayIconWatch&) = delete;
    TrayIconWatch& operator=(const TrayIconWatch&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    // Waits until an XEmbed tray host owns the tray selection of screen 0.
    bool waitForTrayHost(std::chrono::milliseconds timeout);
    // Waits until a window of the process with that pid is viewable inside the tray host's panel;
    // false when it was not before the timeout.
    bool waitForIcon(qint64 pid, std::chrono::milliseconds timeout);

private:
    bool belongsTo(unsigned window, qint64 pid);
    // Whether the window or one of its ancestors is the tray host's panel.
    bool isInPanel(unsigned window);
    bool isViewable(unsigned window);
    // Whether the window shows some ink: a few pixels clearly darker than the light panel.
    bool isDrawn(unsigned window);

    xcb_connection_t* m_connection = nullptr;
    unsigned m_root = 0;
    unsigned m_pidAtom = 0;
    unsigned m_trayAtom = 0;
    unsigned m_nameAtom = 0;
};
