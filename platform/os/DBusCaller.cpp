#include "DBusCaller.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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
    return uid.value() == ::getuid();
}

} // namespace DBusCaller
