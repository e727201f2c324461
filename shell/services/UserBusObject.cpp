/*
 * Holds the gate that bus slots pass before acting, and the error replies they send. The two
 * refusal functions are pure checks, while the other methods use the current D-Bus message and so
 * work only inside a call from the bus.
 */
#include "UserBusObject.h"

#include "platform/core/Logging.h"
#include "platform/gui/AlertWatch.h"
#include "platform/os/DBusCaller.h"

#include <QDBusConnection>
#include <QDBusMessage>

std::optional<QString> UserBusObject::refusalOfPaths(const QStringList& paths)
{
    if (paths.size() > kMaximumPaths)
        return QStringLiteral("Too many files: %1, at most %2").arg(paths.size()).arg(kMaximumPaths);
    for (const QString& path : paths) {
        // Measured in UTF-8 bytes, not characters: 2000 characters of three bytes each make 6000
        // bytes and are refused, though 2000 is below 4096.
        if (path.toUtf8().size() > kMaximumPathBytes)
            return QStringLiteral("A path is longer than %1 bytes").arg(kMaximumPathBytes);
        // An empty path fails here too, as it has no leading slash. The reply quotes at most 200
        // characters of the path.
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(u'\0')))
            return QStringLiteral("Not an absolute path: %1").arg(path.left(200));
    }
    return std::nullopt;
}

std::optional<QString> UserBusObject::refusalOfText(const QString& text)
{
    if (text.toUtf8().size() > kMaximumTextBytes)
        return QStringLiteral("The text is longer than %1 bytes").arg(kMaximumTextBytes);
    return std::nullopt;
}

bool UserBusObject::acceptCaller()
{
    if (!DBusCaller::acceptCaller(*this, QStringLiteral("Only the user who runs Quillbin can ask it to act")))
        return false;
    emit callAccepted();
    return true;
}

bool UserBusObject::acceptArguments(const std::optional<QString>& refusal)
{
    if (!refusal)
        return true;
    qCWarning(lcShell).noquote()
        << QStringLiteral("Refused %1 from %2: %3").arg(message().member(), message().service(), *refusal);
    sendErrorReply(QDBusError::InvalidArgs, *refusal);
    return false;
}

bool UserBusObject::failedWithAlert(const AlertWatch& alerts)
{
    if (!alerts.firstAlert())
        return false;
    fail(alerts.firstAlert()->text());
    return true;
}

void UserBusObject::fail(const QString& reason)
{
    sendErrorReply(QDBusError::Failed, reason);
}
