#include "PortalSettings.h"

#include "platform/os/DesktopPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace {

const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
// A portal answers at once; a caller that waits for a value gives a hung one up after this.
constexpr int kCallTimeoutMs = 500;
// Nothing waits for the first reading of the colour scheme: the palette decides it meanwhile, and what
// is drawn follows the answer when it comes. A portal still starting with the session answers late,
// and its answer is worth as much then, so the call runs as long as the bus lets it.
constexpr int kColorSchemeTimeoutMs = -1;

// Values come wrapped in one or two variants, depending on the method and the portal's version.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::VariantType)
            return unwrapped(qdbus_cast<QDBusVariant>(argument).variant());
    }
    return value;
}

} // namespace

std::unique_ptr<PortalSettings> PortalSettings::makeShared()
{
    return std::make_unique<PortalSettings>(QDBusConnection::sessionBus());
}

PortalSettings::PortalSettings(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (m_connection.isConnected())
        m_connection.connect(DesktopPortal::kService, DesktopPortal::kPath, kSettingsInterface,
                             QStringLiteral("SettingChanged"), this, SLOT(handleSettingChanged(QDBusMessage)));
    call(QStringLiteral("ReadOne"), kAppearanceNamespace, kColorSchemeKey, kColorSchemeTimeoutMs, this,
         [this](const std::optional<QVariant>& scheme) {
             // A change the desktop announced meanwhile is newer than this answer.
             if (!m_hasReadColorScheme)
                 setColorScheme(scheme);
         });
}

void PortalSettings::read(const QString& nameSpace, const QString& key, QObject* context, ReadCompletion done) const
{
    call(QStringLiteral("ReadOne"), nameSpace, key, kCallTimeoutMs, context, std::move(done));
}

void PortalSettings::call(const QString& method,
                          const QString& nameSpace,
                          const QString& key,
                          int timeoutMs,
                          QObject* context,
                          ReadCompletion done) const
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(DesktopPortal::kService, DesktopPortal::kPath, kSettingsInterface, method);
    message << nameSpace << key;
    // Only a portal that already runs is asked: activating one could take seconds.
    message.setAutoStartService(false);
    // A call on no bus never reports its end; it has no answer, given as a portal's would be.
    if (!m_connection.isConnected()) {
        QMetaObject::invokeMethod(
            context, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [self = QPointer<const PortalSettings>(this), method, nameSpace, key, timeoutMs, context,
                      done = std::move(done)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusMessage reply = call->reply();
                         if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                             done(unwrapped(reply.arguments().constFirst()));
                             return;
                         }
                         // Portals older than version 2 know only Read.
                         if (self && method == QLatin1String("ReadOne")
                             && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                             self->call(QStringLiteral("Read"), nameSpace, key, timeoutMs, context, done);
                             return;
                         }
                         done(std::nullopt);
                     });
}

void PortalSettings::setColorScheme(const std::optional<QVariant>& scheme)
{
    m_hasReadColorScheme = true;
    bool ok = false;
    const uint value = scheme ? scheme->toUInt(&ok) : 0;
    const std::optional<bool> prefersDark = !ok || value == 0 ? std::nullopt : std::optional<bool>(value == 1);
    if (std::exchange(m_prefersDark, prefersDark) != prefersDark)
        emit colorSchemeChanged();
}

void PortalSettings::handleSettingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3)
        return;
    const QString nameSpace = arguments.at(0).toString();
    const QString key = arguments.at(1).toString();
    const QVariant value = unwrapped(arguments.at(2));
    if (nameSpace == kAppearanceNamespace && key == kColorSchemeKey)
        setColorScheme(value);
    emit settingChanged(nameSpace, key, value);
}
