#pragma once

#include <QString>

class QDBusConnection;
class QDBusContext;
class QDBusMessage;

// Who is calling the application's D-Bus objects. The session bus belongs to the user who logged in,
// yet another user's process may reach it (root can), and must not make this user's application act.
namespace DBusCaller {

// Whether the process that sent the message runs as the user this process runs as. A caller the bus
// cannot name a user for is refused too; *error then says why.
bool isFromThisUser(const QDBusMessage& message, const QDBusConnection& connection, QString* error = nullptr);

// Whether the call an exported object is handling may go on: a call that did not come over the bus
// may, one of another user is answered with an access-denied error carrying `refusal` and logged.
bool acceptCaller(const QDBusContext& context, const QString& refusal);

} // namespace DBusCaller
