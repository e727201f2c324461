/*
 * Starts a dbus-daemon as a child process, reads the address it listens on from its output and
 * opens connections to it. With the default access and no service folder the daemon takes its
 * stock session configuration; otherwise the constructor first writes one into a temporary folder.
 * A failure on the way leaves the address empty, which is what isRunning() tests, so ask that
 * before connecting.
 */
#include "PrivateSessionBus.h"

#include <QFile>
#include <QUuid>

namespace {

// A session bus on the test's own terms: any user may connect to it, or it starts the services of one
// folder only (none when no folder is given).
QByteArray configuration(PrivateSessionBus::Access access, const QString& serviceFolder)
{
    const QByteArray anyUser = access == PrivateSessionBus::Access::AnyUser ? "    <allow user=\"*\"/>\n" : "";
    // Escaped because a folder name may hold characters such as & that would break the XML.
    const QByteArray services = serviceFolder.isEmpty()
        ? QByteArray()
        : "  <servicedir>" + serviceFolder.toHtmlEscaped().toUtf8() + "</servicedir>\n";
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
)" + services
        + R"(  <policy context="default">
)" + anyUser
        + R"(    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

PrivateSessionBus::PrivateSessionBus(Access access, const QString& listenAddress, const QString& serviceFolder)
{
    QString configurationArgument = QStringLiteral("--session");
    if (access == Access::AnyUser || !serviceFolder.isEmpty()) {
        QFile file(m_configurationFolder.filePath(QStringLiteral("bus.conf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(configuration(access, serviceFolder)) < 0)
            return;
        configurationArgument = QStringLiteral("--config-file=") + file.fileName();
    }
    // Without forking, the daemon stays the process that the destructor ends. The 1 is standard
    // output, where the address is read below.
    QStringList arguments {configurationArgument, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
    if (!listenAddress.isEmpty())
        arguments.append(QStringLiteral("--address=") + listenAddress);
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
    if (!m_daemon.waitForStarted())
        return;
    // Waits for a whole line, as the address may come in pieces, with up to 10 seconds for each.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(10000))
            return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : std::as_const(m_connectionNames))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

QDBusConnection PrivateSessionBus::connect(const QString& connectionName)
{
    // Qt keeps its connections by name for the whole process, so without the UUID a repeated name
    // would give back the earlier connection.
    const QString name = connectionName + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connectionNames.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
