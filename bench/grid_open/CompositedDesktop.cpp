/*
 * Brings a desktop up in dependency order: the bus and X server, then the compositor, then the
 * screen connection, and with a shell the window manager and the tray host. A step that fails
 * prints to standard error and returns early, so isRunning() stays false while the destructor
 * still stops whatever was started. The picture of the empty tray, taken last, is what both tray
 * waits compare against.
 */
#include "CompositedDesktop.h"

#include "RunningQuillbin.h"

#include <cstdio>

namespace {

// Room for a few tray icons.
constexpr int kTrayWidth = 120;

} // namespace

CompositedDesktop::CompositedDesktop(QPoint pointer, Shell shell)
{
    m_busAddress = RunningQuillbin::startPrivateBus(m_busDaemon);
    const QString display = RunningQuillbin::startXvfb(m_xvfb);
    if (m_busAddress.isEmpty() || display.isEmpty()) {
        std::fprintf(stderr, "dbus-daemon or Xvfb did not start\n");
        return;
    }
    m_environment = RunningQuillbin::onDisplay(display);
    const bool composited = RunningQuillbin::startCompositor(m_compositor, m_environment);
    // Stays null after the early return above, so screen() may be called only once isRunning() is
    // true.
    m_screen = std::make_unique<CompositedScreen>(display, pointer);
    if (!composited || !m_screen->isUsable()) {
        std::fprintf(stderr, "xcompmgr did not start or the X server has no F3 key\n");
        return;
    }
    if (shell == Shell::WindowManagerAndTray) {
        if (!RunningQuillbin::startWindowManager(m_windowManager, m_environment)
            || !m_screen->waitForSelectionOwner("WM_S0")) {
            std::fprintf(stderr, "openbox did not take over the display\n");
            return;
        }
        // The right end of the panel, where the tray grows from.
        const QRect screen = m_screen->wholeScreen();
        // QRect::right() is the last column inside, hence the + 1: on a screen 1280 wide, 1279 + 1
        // - 120 puts the left edge at 1160.
        m_tray = QRect(screen.right() + 1 - kTrayWidth, screen.top(), kTrayWidth, RunningQuillbin::kPanelHeight);
        // Taken before trayer starts; a later picture could already hold the panel, and the wait
        // for a change would time out.
        const QByteArray bareRoot = m_screen->picture(m_tray);
        if (!RunningQuillbin::startTrayHost(m_trayHost, m_environment)
            || !m_screen->waitForSelectionOwner("_NET_SYSTEM_TRAY_S0")) {
            std::fprintf(stderr, "trayer did not become the system tray\n");
            return;
        }
        // The empty tray is what trayer paints over the bare root once its panel shows.
        if (!m_screen->waitUntilOtherThan(m_tray, bareRoot)) {
            std::fprintf(stderr, "trayer's panel did not show\n");
            return;
        }
        m_emptyTray = m_screen->picture(m_tray);
    }
    m_isRunning = true;
}

bool CompositedDesktop::waitForTrayIcon()
{
    // Without a shell m_tray was never set and is empty, so there is nothing to wait for.
    return m_tray.isEmpty() || m_screen->waitUntilOtherThan(m_tray, m_emptyTray);
}

bool CompositedDesktop::waitForEmptyTray()
{
    return m_tray.isEmpty() || m_screen->waitUntilSameAs(m_tray, m_emptyTray);
}

CompositedDesktop::~CompositedDesktop()
{
    // The screen's connection goes before its server.
    m_screen.reset();
    RunningQuillbin::stop(m_trayHost);
    RunningQuillbin::stop(m_windowManager);
    RunningQuillbin::stop(m_compositor);
    RunningQuillbin::stop(m_xvfb);
    RunningQuillbin::stop(m_busDaemon);
}
