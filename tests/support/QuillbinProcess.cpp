#include "QuillbinProcess.h"

#include "support/WaitFor.h"

#include <QProcessEnvironment>

#include <csignal>

namespace {
constexpr int kWaitMilliseconds = 30000;
}

QuillbinProcess::QuillbinProcess(const QString& busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // The forwarding tests read what the application logs about the files it opens.
    environment.insert("QT_LOGGING_RULES", "quillbin.shell.info=true");
    if (busAddress.isEmpty()) {
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        // Without an address the bus library also looks for a socket in the runtime folder.
        environment.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("HOME") + "/no-runtime");
    } else {
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    }
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"));
}

QuillbinProcess::~QuillbinProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kWaitMilliseconds);
}

void QuillbinProcess::setWorkingDirectory(const QString& directory)
{
    m_process.setWorkingDirectory(directory);
}

bool QuillbinProcess::start(const QStringList& arguments)
{
    m_process.setArguments(arguments);
    m_process.start();
    if (!m_process.waitForStarted(kWaitMilliseconds))
        return false;
    m_pid = m_process.processId();
    return true;
}

bool QuillbinProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

QString QuillbinProcess::log()
{
    m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_log;
}

bool QuillbinProcess::waitForLog(const QString& text)
{
    waitFor([&] { return log().contains(text) || !isRunning(); }, kWaitMilliseconds);
    return log().contains(text);
}

bool QuillbinProcess::waitForExit()
{
    return waitFor([&] { return !isRunning(); }, kWaitMilliseconds);
}

bool QuillbinProcess::terminate()
{
    if (::kill(static_cast<pid_t>(m_pid), SIGTERM) != 0 || !waitForExit())
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}
