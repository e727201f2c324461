#include "ApplicationUnderTest.h"

#include "cli/bridge/CmdLineBridgeNames.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUuid>

#include <csignal>

namespace {

constexpr int kWaitMilliseconds = 30000;

// The application takes its bus name early in its launch and serves the command line at the end.
bool servesCommandLine(const QDBusConnection& connection)
{
    const QDBusMessage call
        = QDBusMessage::createMethodCall(CmdLineBridgeNames::service, CmdLineBridgeNames::objectPath,
                                         "org.freedesktop.DBus.Introspectable", "Introspect");
    const QDBusMessage reply = connection.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toString().contains(CmdLineBridgeNames::interface);
}

} // namespace

ApplicationUnderTest::ApplicationUnderTest(const QString& busAddress)
    : m_busAddress(busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"));
}

ApplicationUnderTest::~ApplicationUnderTest()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kWaitMilliseconds);
}

bool ApplicationUnderTest::start()
{
    m_process.start();
    if (!m_process.waitForStarted(kWaitMilliseconds))
        return false;
    const QString connectionName = "application-probe-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool serving = false;
    {
        const QDBusConnection connection = QDBusConnection::connectToBus(m_busAddress, connectionName);
        serving = waitFor([&] { return m_process.state() != QProcess::Running || servesCommandLine(connection); },
                          kWaitMilliseconds)
            && m_process.state() == QProcess::Running;
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return serving;
}

bool ApplicationUnderTest::stop()
{
    if (m_process.state() != QProcess::Running || ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM) != 0)
        return false;
    if (!waitFor([&] { return m_process.state() == QProcess::NotRunning; }, kWaitMilliseconds))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString ApplicationUnderTest::log()
{
    m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_log;
}
