#pragma once

#include "CompositedScreen.h"

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

// What the grid-opening benches run the application on: a private session bus, an X server of its
// own and a compositor drawing it, with the pointer at a given place; with a user's shell, also a
// window manager (openbox) and a panel with a system tray (trayer) at the right of the top edge, where
// the grids open under their tray icons. Everything stops with it.
class CompositedDesktop
{
public:
    enum class Shell { None, WindowManagerAndTray };

    CompositedDesktop(QPoint pointer, Shell shell = Shell::None);
    ~CompositedDesktop();
    CompositedDesktop(const CompositedDesktop&) = delete;
    CompositedDesktop& operator=(const CompositedDesktop&) = delete;

    // Everything came up; otherwise standard error has said what did not.
    bool isRunning() const { return m_isRunning; }
    const QString& busAddress() const { return m_busAddress; }
    // The environment of a program shown on the desktop's display.
    const QProcessEnvironment& environment() const { return m_environment; }
    CompositedScreen& screen() { return *m_screen; }
    // With a tray: waits until the tray shows an icon, which the program started last put there; false
    // when it did not within a minute. A grid opened before would open under the pointer instead.
    bool waitForTrayIcon();
    // With a tray: waits until the tray is empty again after a program stopped, so that the next
    // program's wait for its icon does not pass on the icon of the one before; false when it did not
    // empty within a minute.
    bool waitForEmptyTray();

private:
    QProcess m_busDaemon;
    QProcess m_xvfb;
    QProcess m_compositor;
    QProcess m_windowManager;
    QProcess m_trayHost;
    QString m_busAddress;
    QRect m_tray;
    QByteArray m_emptyTray;
    QProcessEnvironment m_environment;
    std::unique_ptr<CompositedScreen> m_screen;
    bool m_isRunning = false;
};
