#include "ApplicationInstance.h"

#include "bus/BusNames.h"
#include "platform/core/Logging.h"
#include "shell/instance/ApplicationArguments.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

// Errors after which the owner of the name may have quit between our request and our call, so
// the name may be free for this process now.
bool ownerMayBeGone(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return true;
    default:
        return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

} // namespace

ApplicationInstance* ApplicationInstance::s_running = nullptr;

ApplicationInstance::ApplicationInstance(const QDBusConnection& connection)
    : m_connection(connection)
    , m_service(m_queue)
{
}

ApplicationInstance::~ApplicationInstance()
{
    if (s_running == this)
        s_running = nullptr;
    if (m_registered)
        m_connection.unregisterObject(QLatin1String(ApplicationInstanceNames::objectPath));
}

ApplicationInstance::Role ApplicationInstance::claim(const QStringList& arguments, const QString& currentDirectory)
{
    const QStringList forwardable = ApplicationArguments::forwardable(arguments, currentDirectory);
    if (!m_connection.isConnected()) {
        qCInfo(lcShell).noquote() << QStringLiteral(
                                         "No session bus (%1): Quillbin runs without taking over later starts")
                                         .arg(m_connection.lastError().message());
        return run(Role::Standalone, forwardable);
    }
    // The object must answer before the name is ours, or a start that finds the name taken could
    // call it too early.
    m_registered = m_connection.registerObject(QLatin1String(ApplicationInstanceNames::objectPath), &m_service,
                                               QDBusConnection::ExportAllSlots);
    if (!m_registered) {
        qCWarning(lcShell).noquote() << QStringLiteral("Cannot register %1 on the session bus: %2")
                                            .arg(QLatin1String(ApplicationInstanceNames::objectPath),
                                                 m_connection.lastError().message());
        return run(Role::Standalone, forwardable);
    }

    // A second round only follows an owner that quit while this start was calling it.
    constexpr int kRounds = 2;
    for (int round = 1;; ++round) {
        switch (requestName()) {
        case NameRequest::Owned:
            return run(Role::Primary, forwardable);
        case NameRequest::Failed:
            return run(Role::Standalone, forwardable);
        case NameRequest::Taken:
            break;
        }
        const QDBusError error = forward(forwardable);
        if (!error.isValid()) {
            qCInfo(lcShell) << "Handed the arguments to the running Quillbin";
            return Role::Forwarded;
        }
        if (!ownerMayBeGone(error) || round == kRounds) {
            qCWarning(lcShell).noquote()
                << QStringLiteral("The running Quillbin did not take the arguments: %1").arg(error.message());
            return Role::ForwardFailed;
        }
    }
}

void ApplicationInstance::launchFinished()
{
    if (s_running)
        s_running->m_queue.release();
}

ApplicationInstance::NameRequest ApplicationInstance::requestName()
{
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_connection.interface()->registerService(
        QLatin1String(ApplicationInstanceNames::service), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        qCWarning(lcShell).noquote() << QStringLiteral("Cannot claim %1 on the session bus (%2): Quillbin runs "
                                                       "without taking over later starts")
                                            .arg(QLatin1String(ApplicationInstanceNames::service),
                                                 reply.error().message());
        return NameRequest::Failed;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? NameRequest::Owned : NameRequest::Taken;
}

QDBusError ApplicationInstance::forward(const QStringList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(ApplicationInstanceNames::service), QLatin1String(ApplicationInstanceNames::objectPath),
        QLatin1String(ApplicationInstanceNames::interface), QLatin1String(ApplicationInstanceNames::openMethod));
    call << arguments;
    const QDBusMessage reply = m_connection.call(call);
    return reply.type() == QDBusMessage::ErrorMessage ? QDBusError(reply) : QDBusError();
}

ApplicationInstance::Role ApplicationInstance::run(Role role, const QStringList& arguments)
{
    // A start without arguments is not a reopen: only later starts ask for that.
    if (!arguments.isEmpty())
        m_queue.enqueue(arguments);
    s_running = this;
    return role;
}
