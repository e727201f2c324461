#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A private X display as a user's desktop has it: openbox manages the windows and trayer stands as an
// XEmbed system tray in a top panel, as in the tests of the tray item.
class TrayDesktop
{
public:
    TrayDesktop();
    ~TrayDesktop();

    TrayDesktop(const TrayDesktop&) = delete;
    TrayDesktop& operator=(const TrayDesktop&) = delete;

    // Whether the display, the window manager and the tray host all came up; when not, what failed
    // was said on standard error.
    bool isRunning() const { return m_running; }
    QString display() const { return m_display; }
    // This process's environment for a program shown on the display.
    QProcessEnvironment environment() const;

private:
    bool startWindowManager();
    bool startTrayHost();

    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_trayHost;
    QTemporaryDir m_folder;
    QString m_display;
    bool m_running = false;
};
