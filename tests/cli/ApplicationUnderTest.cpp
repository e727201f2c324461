/*
 * Takes one application process through its life for a test, from launch to an end by SIGTERM, by
 * itself or by SIGKILL. Readiness needs two proofs in turn: an introspection answer on the bus,
 * then the log line that closes the launch. The process object holds the running state and the
 * log, so the other methods mostly ask it.
 */
#include "ApplicationUnderTest.h"

#include "bus/BusNames.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUuid>

#include <csignal>

namespace {

constexpr int kWaitMilliseconds = 30000;

// Whether the command-line object answers under the application's bus name.
bool servesCommandLine(const QDBusConnection& connection)
{
    const QDBusMessage call
        = QDBusMessage::createMethodCall(CmdLineBridgeNames::service, CmdLineBridgeNames::objectPath,
                                         "org.freedesktop.DBus.Introspectable", "Introspect");
    // The 2000 ms limit holds for one probe, so a silent application costs a poll, not the whole
    // wait. An error reply, or one without arguments, counts as not serving.
    const QDBusMessage reply = connection.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toString().contains(CmdLineBridgeNames::interface);
}

} // namespace

ApplicationUnderTest::ApplicationUnderTest(const QString& busAddress)
    : m_process(busAddress)
    , m_busAddress(busAddress)
{
}

bool ApplicationUnderTest::start(const QStringList& arguments)
{
    if (!m_process.start(arguments))
        return false;
    const QString connectionName = "application-probe-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool serving = false;
    {
        const QDBusConnection connection = QDBusConnection::connectToBus(m_busAddress, connectionName);
        // A process that has died ends the polling early; the second isRunning() then turns that
        // into a failure.
        serving = waitFor([&] { return !m_process.isRunning() || servesCommandLine(connection); }, kWaitMilliseconds)
            && m_process.isRunning();
    }
    // Qt closes a named connection only once no QDBusConnection refers to it, hence the inner
    // block.
    QDBusConnection::disconnectFromBus(connectionName);
    // Requests wait for the end of launch anyway; a test that looks at the files launch writes must too.
    return serving && m_process.waitForLog("Start-up sequence finished");
}

bool ApplicationUnderTest::stop()
{
    return m_process.isRunning() && m_process.terminate();
}

bool ApplicationUnderTest::waitForQuit()
{
    return m_process.waitForExit() && m_process.exitCode() == 0;
}

bool ApplicationUnderTest::crash()
{
    return m_process.isRunning() && ::kill(static_cast<pid_t>(m_process.pid()), SIGKILL) == 0
        && m_process.waitForExit();
}

QString ApplicationUnderTest::log()
{
    return m_process.log();
}

void ApplicationUnderTest::allowWarning(const QString& text)
{
    m_process.allowWarning(text);
}
