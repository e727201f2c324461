/*
 * Prepares the environment of a child process, starts it and gathers its standard error into a
 * log, which the waits and the check for warnings read. Environment, program and working directory
 * take effect at start(), so they must be set before it. The destructor kills a process that still
 * runs, then goes through the whole log and fails the running test for warnings that no allowed
 * text covers.
 */
#include "QuillbinProcess.h"

#include "support/FakeNotificationServer.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The limit of each single wait, for the start, for a text in the log or for the end.
constexpr int kWaitMilliseconds = 30000;

// Every message starts with its type in brackets, so a warning can be told from the lines that
// continue a message and from what a child process writes to the shared standard error.
const char* const kMessagePattern = "[%{type}] %{if-category}%{category}: %{endif}%{message}";
// Must fit the start that kMessagePattern gives each message; the captured type decides whether it
// counts as a warning.
const QRegularExpression kMessageStart(QStringLiteral("^\\[(debug|info|warning|critical|fatal)\\] "));

bool isWarningOrWorse(const QString& type)
{
    return type != QLatin1String("debug") && type != QLatin1String("info");
}

} // namespace

QuillbinProcess::QuillbinProcess(const QString& busAddress)
    : m_environment(QProcessEnvironment::systemEnvironment())
    , m_busAddress(busAddress)
{
    m_environment.insert("QT_QPA_PLATFORM", "offscreen");
    m_environment.remove("DISPLAY");
    m_environment.remove("WAYLAND_DISPLAY");
    m_environment.insert("QT_MESSAGE_PATTERN", kMessagePattern);
    // The forwarding tests read what the application logs about the files it opens.
    m_environment.insert("QT_LOGGING_RULES", "quillbin.shell.info=true");
    if (busAddress.isEmpty()) {
        m_environment.remove("DBUS_SESSION_BUS_ADDRESS");
        // Without an address the bus library also looks for a socket in the runtime folder.
        m_environment.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("HOME") + "/no-runtime");
    } else {
        m_environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    }
    m_process.setProgram(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"));
    // The offscreen platform notes what it cannot do to a window the application shows, such as the
    // Debug Console after a failed run: raise it or pass on its size hints. A desktop's platform can.
    m_allowedWarnings.append(QStringLiteral("This plugin does not support"));
}

QuillbinProcess::~QuillbinProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // The wait after the kill lets the last output arrive before the log is checked below.
        m_process.kill();
        m_process.waitForFinished(kWaitMilliseconds);
    }
    // The server works on this connection, so it goes before the connection is closed.
    m_notifications.reset();
    if (!m_notificationsConnection.isEmpty())
        QDBusConnection::disconnectFromBus(m_notificationsConnection);
    const QStringList unexpected = unexpectedWarnings();
    if (!unexpected.isEmpty())
        ADD_FAILURE() << "Quillbin logged what the test did not expect:\n"
                      << unexpected.join('\n').toStdString() << "\nIts whole log:\n"
                      << m_log.toStdString();
}

void QuillbinProcess::setProgram(const QString& program)
{
    m_process.setProgram(program);
}

void QuillbinProcess::setEnvironmentVariable(const QString& name, const QString& value)
{
    if (value.isEmpty())
        m_environment.remove(name);
    else
        m_environment.insert(name, value);
}

void QuillbinProcess::useX11Display(const QString& display)
{
    m_environment.insert("QT_QPA_PLATFORM", "xcb");
    // Brings back the variable that the constructor removed.
    m_environment.insert("DISPLAY", display);
}

void QuillbinProcess::setWorkingDirectory(const QString& directory)
{
    m_process.setWorkingDirectory(directory);
}

void QuillbinProcess::allowWarning(const QString& text)
{
    m_allowedWarnings.append(text);
}

void QuillbinProcess::serveNotifications()
{
    // Every start() comes through here; a set connection name means an earlier one has already
    // done the work.
    if (!m_servesNotifications || m_busAddress.isEmpty() || !m_notificationsConnection.isEmpty())
        return;
    m_notificationsConnection = "notifications-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDBusConnection connection = QDBusConnection::connectToBus(m_busAddress, m_notificationsConnection);
    // A bus name has one owner at a time, so a server that the test registered before the start is
    // left in place.
    if (!connection.isConnected()
        || connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
        return;
    m_notifications = std::make_unique<FakeNotificationServer>(connection);
}

bool QuillbinProcess::start(const QStringList& arguments)
{
    serveNotifications();
    m_process.setProcessEnvironment(m_environment);
    m_process.setArguments(arguments);
    m_process.start();
    if (!m_process.waitForStarted(kWaitMilliseconds))
        return false;
    // Kept here because QProcess reports 0 once the process has ended.
    m_pid = m_process.processId();
    return true;
}

bool QuillbinProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

QString QuillbinProcess::log()
{
    // Reading empties the buffer of QProcess, so the text is added to m_log and each call returns
    // the log from its beginning.
    m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_log;
}

bool QuillbinProcess::waitForLog(const QString& text)
{
    // The end of the process also ends the wait, so a text that can no longer come doesn't cost
    // the full time. The log is then asked once more, and that alone decides the answer.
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
    // A process that the signal itself ends counts as CrashExit, so this holds only when the
    // application handled SIGTERM and returned 0.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QStringList QuillbinProcess::unexpectedWarnings()
{
    QStringList messages;
    // Carries from line to line whether the latest message was a warning or worse, so that its
    // further lines join it. The lines "[warning] a", "b", "[info] c", "d" give one message, made
    // of the first two.
    bool inWarning = false;
    for (const QString& line : log().split('\n')) {
        const QRegularExpressionMatch start = kMessageStart.match(line);
        if (start.hasMatch()) {
            inWarning = isWarningOrWorse(start.captured(1));
            if (inWarning)
                messages.append(line);
        } else if (inWarning && !line.isEmpty()) {
            messages.last() += '\n' + line;
        }
    }
    QStringList unexpected;
    for (const QString& message : std::as_const(messages)) {
        // The allowed text may stand in any line of the message, as the continuing lines are
        // already joined to it.
        const bool allowed = std::any_of(m_allowedWarnings.cbegin(), m_allowedWarnings.cend(),
                                         [&](const QString& text) { return message.contains(text); });
        if (!allowed)
            unexpected.append(message);
    }
    return unexpected;
}
