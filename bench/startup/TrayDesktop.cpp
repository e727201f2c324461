/*
 * Brings up an X server, a window manager and a tray host in that order, each step starting only
 * when the one before it has succeeded. The constructor does all of the work and blocks until it
 * ends, and m_running becomes true only after the last step. Both clients get their environment
 * from the display name that starting the server yields.
 */
#include "TrayDesktop.h"

#include "RunningQuillbin.h"
#include "TrayIconWatch.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kWaitMilliseconds = 30000;

} // namespace

TrayDesktop::TrayDesktop()
{
    m_display = RunningQuillbin::startXvfb(m_server);
    if (m_display.isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return;
    }
    m_running = startWindowManager() && startTrayHost();
}

TrayDesktop::~TrayDesktop()
{
    // Clients go before the server, in the reverse of the start order, so that neither loses its
    // display while still running.
    for (QProcess* process : {&m_trayHost, &m_windowManager, &m_server}) {
        if (process->state() != QProcess::NotRunning)
            RunningQuillbin::stop(*process);
    }
}

QProcessEnvironment TrayDesktop::environment() const
{
    return RunningQuillbin::onDisplay(m_display);
}

bool TrayDesktop::startWindowManager()
{
    // openbox runs its start-up command once it manages the screen: the file it makes says so.
    const QString started = m_folder.filePath(QStringLiteral("started"));
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(
        QStringLiteral("openbox"),
        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + started});
    const QDeadlineTimer deadline(kWaitMilliseconds);
    while (!QFile::exists(started) && m_windowManager.state() != QProcess::NotRunning && !deadline.hasExpired())
        QThread::msleep(20);
    // Asked again because the loop ends for other reasons too; a file made just at the deadline
    // still counts.
    if (!QFile::exists(started)) {
        std::fprintf(stderr, "openbox did not take over the display (see scripts/deps.txt)\n");
        return false;
    }
    return true;
}

bool TrayDesktop::startTrayHost()
{
    m_trayHost.setProcessEnvironment(environment());
    m_trayHost.setStandardErrorFile(QProcess::nullDevice());
    m_trayHost.start(QStringLiteral("trayer"),
                     {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24", "--SetDockType",
                      "true", "--transparent", "false"});
    // A started process is not yet a tray: the second condition waits, with a limit of its own,
    // until some window owns the tray selection.
    if (!m_trayHost.waitForStarted(kWaitMilliseconds)
        || !TrayIconWatch(m_display).waitForTrayHost(std::chrono::milliseconds(kWaitMilliseconds))) {
        std::fprintf(stderr, "trayer did not start a system tray (see scripts/deps.txt)\n");
        return false;
    }
    return true;
}
