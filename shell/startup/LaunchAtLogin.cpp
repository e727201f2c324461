/*
 * Carries the launch-at-login choice over to the system's login item for the running executable,
 * and logs a warning with the reason when that fails.
 */
#include "LaunchAtLogin.h"

#include "platform/core/Logging.h"
#include "platform/os/LoginItem.h"

#include <QCoreApplication>

namespace LaunchAtLogin {

void apply(bool enabled)
{
    QString error;
    if (LoginItem::setEnabled(enabled, QCoreApplication::applicationFilePath(), &error))
        return;
    const QString text = enabled ? QStringLiteral("Couldn't add Helper App to launch at login item list.")
                                 : QStringLiteral("Couldn't remove Helper App from launch at login item list.");
    // noquote() keeps the line break real; quoted output would print it as an escape.
    qCWarning(lcShell).noquote() << text + QLatin1Char('\n') + error;
}

} // namespace LaunchAtLogin
