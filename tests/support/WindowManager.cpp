/*
 * Runs openbox as a child process on the given display. The constructor returns once openbox has
 * made a marker file in the temporary folder, or after a failure it reports to the test. The
 * destructor stops the process if it still runs.
 */
#include "WindowManager.h"

#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMilliseconds = 30000;

} // namespace

WindowManager::WindowManager(const TestDisplay& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // openbox runs its start-up command once it manages the screen: the file it makes says so.
    const QString started = m_folder.filePath(QStringLiteral("started"));
    m_process.start(QStringLiteral("openbox"),
                    {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + started});
    if (!m_process.waitForStarted(kWaitMilliseconds)) {
        ADD_FAILURE() << "openbox is not installed (see scripts/deps.txt)";
        return;
    }
    // An early exit ends the wait too, so it fails at once, not after 30 seconds; the second state
    // check rejects it even if the file exists.
    m_running = waitFor([&] { return QFile::exists(started) || m_process.state() == QProcess::NotRunning; },
                        kWaitMilliseconds)
        && m_process.state() == QProcess::Running;
    if (!m_running)
        ADD_FAILURE() << "openbox did not take over the display " << display.name().toStdString();
}

WindowManager::~WindowManager()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // kill() follows only when terminate() has had no effect for 30 seconds.
    if (!m_process.waitForFinished(kWaitMilliseconds)) {
        m_process.kill();
        m_process.waitForFinished(kWaitMilliseconds);
    }
}
