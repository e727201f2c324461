#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A Wayland session of the test's own, as a Wayland desktop runs one: sway headless (no screen or
// input devices, drawn in memory) with XWayland, started at once and kept for the session's life. sway refuses to run
// as root, so a test run as root starts it as "nobody", in a runtime folder of that user's, and lets root's programs
// onto the X server, which XWayland keeps to the compositor's user. It ends with the object. A test may
// give it a screen size and a bar at the top with a StatusNotifierItem tray, look at it (swaymsg's
// tree, grim's pictures) and type into it (wtype) as its user.
class SwaySession
{
public:
    struct Options
    {
        // The headless output's size; sway's own when empty.
        QSize outputSize;
        // A bus for swaybar, which then runs at the screen's top as the bus's StatusNotifierItem tray
        // (its watcher and host); no bar when empty. The bus must let the compositor's user on.
        QString trayBusAddress;
    };
    explicit SwaySession(const Options& options = {});
    ~SwaySession();

    // Why no session runs here (sway or XWayland missing, or the compositor did not start), for the
    // test's skip line; empty while it runs.
    const QString& unavailable() const { return m_unavailable; }
    // The compositor's socket, for WAYLAND_DISPLAY.
    QString waylandDisplay() const;
    // XWayland's display, ":N", for DISPLAY.
    const QString& x11Display() const { return m_x11Display; }

    // swaymsg's answer to these arguments (such as "-t", "get_tree"); nothing after a failure that is
    // reported to the test.
    QByteArray swaymsg(const QStringList& arguments);
    // What the output shows, as grim takes it; a null image after a failure reported to the test.
    QImage screenshot();
    // A Wayland client (such as wtype) run in the session as its user; its exit code.
    int runInSession(const QString& program, const QStringList& arguments);

private:
    bool start(const Options& options);
    struct Run
    {
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
    };
    // A program run as the compositor's user in its session, with these variables added.
    Run runAsSessionUser(const QString& program, const QStringList& arguments, const QStringList& variables = {});

    QTemporaryDir m_runtime;
    QProcess m_sway;
    QString m_x11Display;
    QString m_unavailable;
};
