/*
 * Delivers a URL by a blocking session bus call to the running application, and falls back to the
 * desktop's URL handler only when there is no bus or nobody owns the name. Each failure path fills
 * *error before returning false; on success it is left untouched.
 */
#include "ApplicationHandOff.h"

#include "bus/BusNames.h"
#include "platform/os/Workspace.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace ApplicationHandOff {

namespace {

const QString kScheme = QStringLiteral("quillbin");

// The errors that say no Quillbin owns the name, rather than that the running one refused.
bool nobodyRunsIt(const QDBusError& error)
{
    return error.type() == QDBusError::ServiceUnknown
        || error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

} // namespace

bool open(const QString& url, QString* error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Kept for the message about a missing handler below, so that it names both reasons: why the
    // bus did not help and why no program could be started.
    QString unreached = QStringLiteral("Quillbin is not running");
    if (!bus.isConnected()) {
        unreached = QStringLiteral("No session bus reaches Quillbin (%1)").arg(bus.lastError().message());
    } else {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(ApplicationInstanceNames::service), QLatin1String(ApplicationInstanceNames::objectPath),
            QLatin1String(ApplicationInstanceNames::interface), QLatin1String(ApplicationInstanceNames::openMethod));
        call << QStringList {url};
        const QDBusMessage reply = bus.call(call);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        const QDBusError refusal(reply);
        // Any other error, a timeout included, ends here: the running application may already have
        // taken the URL, and the fallback could open it a second time.
        if (!nobodyRunsIt(refusal)) {
            *error = QStringLiteral("The running Quillbin did not take the shared files: %1").arg(refusal.message());
            return false;
        }
    }
    // Without a handler xdg-open would hand the URL to a web browser, or to nothing at all.
    if (!Workspace::defaultApplicationForUrlScheme(kScheme)) {
        *error
            = QStringLiteral("%1, and no application is registered for %2: URLs to start it").arg(unreached, kScheme);
        return false;
    }
    if (!Workspace::openWithDefaultApplication(url)) {
        *error = QStringLiteral("Cannot start xdg-open to open %1").arg(url);
        return false;
    }
    return true;
}

} // namespace ApplicationHandOff
