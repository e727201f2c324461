/*
 * Checks a list that arrives over D-Bus and passes it to the queue. A refused caller gets an error
 * reply; for an accepted list the empty reply means queued, not opened, because the queue delivers
 * on a later turn.
 */
#include "ApplicationOpenService.h"

#include "platform/core/Logging.h"
#include "platform/os/DBusCaller.h"
#include "shell/instance/ApplicationArguments.h"
#include "shell/instance/ApplicationOpenQueue.h"

#include <QDBusConnection>
#include <QDBusMessage>

ApplicationOpenService::ApplicationOpenService(ApplicationOpenQueue& queue, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
{
}

void ApplicationOpenService::Open(const QStringList& arguments)
{
    // message() and connection() hold the caller's details just while Qt dispatches a D-Bus call,
    // so Open relies on being called that way.
    const QString sender = message().service();
    if (!DBusCaller::isFromThisUser(message(), connection())) {
        qCWarning(lcShell).noquote() << QStringLiteral("Refused arguments from %1 of another user").arg(sender);
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the user who runs Quillbin can hand it files"));
        return;
    }
    if (const auto refusal = ApplicationArguments::refusalOf(arguments)) {
        qCWarning(lcShell).noquote() << QStringLiteral("Refused arguments from %1: %2").arg(sender, refusal->message);
        sendErrorReply(refusal->type, refusal->message);
        return;
    }
    m_queue.enqueue(arguments);
}
