#include "ApplicationInstance.h"

#include "bus/BusNames.h"
#include "platform/core/Logging.h"
#include "shell/instance/ApplicationArguments.h"
#include "shell/instance/StartNotTakenNotice.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QEventLoop>

namespace {

// The owner still holds the name but has stopped taking arguments (it is quitting: the object is
// gone, its path stays while other objects lie below it), or has just left the bus: the name is worth
// waiting for.
bool ownerIsLeaving(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
        return true;
    default:
        return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

// The owner did not answer in time: busy, or quitting before it could say so.
bool ownerDidNotAnswer(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return true;
    default:
        return false;
    }
}

} // namespace

ApplicationInstance* ApplicationInstance::s_running = nullptr;

ApplicationInstance::ApplicationInstance(const QDBusConnection& connection)
    : m_connection(connection)
    , m_service(m_queue)
    , m_pendingStarts(m_queue)
{
}

ApplicationInstance::~ApplicationInstance()
{
    if (s_running == this)
        s_running = nullptr;
    stopTakingArguments();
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

    // An owner that is quitting is waited for, however long it takes, so that this start is never lost;
    // one that does not answer is asked once more.
    constexpr int kUnansweredCalls = 2;
    int unanswered = 0;
    for (;;) {
        switch (requestName()) {
        case NameRequest::Owned:
            return run(Role::Primary, forwardable);
        case NameRequest::Failed:
            return run(Role::Standalone, forwardable);
        case NameRequest::Taken:
            break;
        }
        // Called by its unique name, so that an answer comes from the owner this start waits for.
        const QString owner = nameOwner();
        if (owner.isEmpty())
            continue;
        const QDBusError error = forward(owner, forwardable);
        if (!error.isValid()) {
            qCInfo(lcShell) << "Handed the arguments to the running Quillbin";
            return Role::Forwarded;
        }
        if (ownerIsLeaving(error)) {
            waitWhileOwnedBy(owner);
            continue;
        }
        if (!ownerDidNotAnswer(error)) {
            qCWarning(lcShell).noquote()
                << QStringLiteral("The running Quillbin did not take the arguments: %1").arg(error.message());
            StartNotTakenNotice::refused(m_connection, error.message());
            return Role::ForwardFailed;
        }
        if (++unanswered == kUnansweredCalls) {
            keepForLater(forwardable, error);
            return Role::ForwardFailed;
        }
    }
}

// A stopped instance keeps the name and leaves every call unanswered; what this start was given waits
// where that instance looks once it runs again.
void ApplicationInstance::keepForLater(const QStringList& arguments, const QDBusError& error)
{
    QString notKept;
    if (PendingStarts::keep(arguments, &notKept)) {
        qCWarning(lcShell).noquote()
            << QStringLiteral("The running Quillbin did not answer (%1): the arguments wait until it does")
                   .arg(error.message());
    } else {
        qCWarning(lcShell).noquote()
            << QStringLiteral("The running Quillbin did not answer (%1), and the arguments could not be kept: %2")
                   .arg(error.message(), notKept);
    }
    StartNotTakenNotice::notAnswered(m_connection, arguments, notKept);
}

void ApplicationInstance::launchFinished()
{
    if (!s_running)
        return;
    // Read only now: a first launch may have replaced the support folder with an earlier installation's.
    if (s_running->m_takesKeptStarts)
        s_running->m_pendingStarts.watch();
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

QString ApplicationInstance::nameOwner() const
{
    const QDBusReply<QString> owner
        = m_connection.interface()->serviceOwner(QLatin1String(ApplicationInstanceNames::service));
    return owner.isValid() ? owner.value() : QString();
}

void ApplicationInstance::waitWhileOwnedBy(const QString& owner)
{
    QDBusServiceWatcher watcher(QLatin1String(ApplicationInstanceNames::service), m_connection,
                                QDBusServiceWatcher::WatchForOwnerChange);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged, &loop,
                     [&loop, &owner](const QString&, const QString&, const QString& newOwner) {
                         if (newOwner != owner)
                             loop.quit();
                     });
    // Asked once the watcher is there, so that a change in between is not missed.
    if (nameOwner() != owner)
        return;
    qCInfo(lcShell) << "Waiting for the Quillbin that is quitting to end";
    loop.exec();
}

QDBusError ApplicationInstance::forward(const QString& owner, const QStringList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(owner, QLatin1String(ApplicationInstanceNames::objectPath),
                                                       QLatin1String(ApplicationInstanceNames::interface),
                                                       QLatin1String(ApplicationInstanceNames::openMethod));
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
    m_takesKeptStarts = role == Role::Primary;
    // Quitting can take a while after the event loop has stopped: a later start learns at once that
    // this instance takes nothing more, and waits for the name, rather than waiting for an answer.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &m_service, [this] { stopTakingArguments(); });
    return role;
}

void ApplicationInstance::stopTakingArguments()
{
    if (!m_registered)
        return;
    m_connection.unregisterObject(QLatin1String(ApplicationInstanceNames::objectPath));
    m_registered = false;
}
