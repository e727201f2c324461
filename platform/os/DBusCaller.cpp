/*
 * Decides whether a D-Bus call may act on this application by asking the bus which user the sender
 * runs as and comparing that with the real user id of this process. acceptCaller puts this test in
 * front of an exported object's work and answers a refused call itself, so a handler that gets
 * false has only to return.
 */
#include "DBusCaller.h"

#include "platform/core/Logging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>

#include <unistd.h>

namespace DBusCaller {

bool isFromThisUser(const QDBusMessage& message, const QDBusConnection& connection, QString* error)
{
    if (message.service().isEmpty() || !connection.interface()) {
        if (error)
            *error = QStringLiteral("the message names no sender");
        return false;
    }
    const QDBusReply<uint> uid = connection.interface()->serviceUid(message.service());
    if (!uid.isValid()) {
        if (error)
            *error = uid.error().message();
        return false;
    }
    // A caller known to be another user leaves error untouched, so acceptCaller logs a reason only
    // when the user could not be found out.
    return uid.value() == ::getuid();
}

bool acceptCaller(const QDBusContext& context, const QString& refusal)
{
    if (!context.calledFromDBus())
        return true;
    QString unknownUser;
    if (isFromThisUser(context.message(), context.connection(), &unknownUser))
        return true;
    qCWarning(lcPlatform).noquote() << QStringLiteral("Refused %1 from %2 of another user%3")
                                           .arg(context.message().member(), context.message().service(),
                                                unknownUser.isEmpty() ? QString()
                                                                      : QStringLiteral(" (%1)").arg(unknownUser));
    context.sendErrorReply(QDBusError::AccessDenied, refusal);
    return false;
}

} // namespace DBusCaller
