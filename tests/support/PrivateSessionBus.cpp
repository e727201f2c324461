#include "PrivateSessionBus.h"

#include <QFile>
#include <QUuid>

namespace {

// A session bus that, unlike the usual one, lets any user connect.
constexpr char kAnyUserConfiguration[]
    = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::PrivateSessionBus(Access access, const QString& listenAddress)
{
    QString configuration = QStringLiteral("--session");
    if (access == Access::AnyUser) {
        QFile file(m_configurationFolder.filePath(QStringLiteral("any-user-bus.conf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(kAnyUserConfiguration) < 0)
            return;
        configuration = QStringLiteral("--config-file=") + file.fileName();
    }
    QStringList arguments {configuration, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
    if (!listenAddress.isEmpty())
        arguments.append(QStringLiteral("--address=") + listenAddress);
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
    if (!m_daemon.waitForStarted())
        return;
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
    const QString name = connectionName + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connectionNames.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
