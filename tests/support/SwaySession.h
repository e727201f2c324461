#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Wayland session of the test's own, as a Wayland desktop runs one: sway headless (no screen or
// input devices, drawn in memory) with XWayland, started at once and kept for the session's life. sway refuses to run
// as root, so a test run as root starts it as "nobody", in a runtime folder of that user's, and lets root's programs
// onto the X server, which XWayland keeps to the compositor's user. It ends with the object.
class SwaySession
{
public:
    SwaySession();
    ~SwaySession();

    // Why no session runs here (sway or XWayland missing, or the compositor did not start), for the
    // test's skip line; empty while it runs.
    const QString& unavailable() const { return m_unavailable; }
    // The compositor's socket, for WAYLAND_DISPLAY.
    QString waylandDisplay() const;
    // XWayland's display, ":N", for DISPLAY.
    const QString& x11Display() const { return m_x11Display; }

private:
    bool start();
    // A program run as the compositor's user in its session; its exit code.
    int runAsSessionUser(const QString& program, const QStringList& arguments);

    QTemporaryDir m_runtime;
    QProcess m_sway;
    QString m_x11Display;
    QString m_unavailable;
};
