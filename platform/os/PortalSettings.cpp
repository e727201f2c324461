#include "PortalSettings.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
// A portal answers at once; a hung one must not hold up the grid.
constexpr int kCallTimeoutMs = 500;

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
        m_connection.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                             SLOT(handleSettingChanged(QDBusMessage)));
}

std::optional<QVariant> PortalSettings::read(const QString& nameSpace, const QString& key) const
{
    // Only a portal that already runs is asked: activating one could take seconds.
    if (!m_connection.isConnected() || !m_connection.interface()->isServiceRegistered(kService))
        return std::nullopt;
    for (const QString& method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call << nameSpace << key;
        const QDBusMessage reply = m_connection.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return unwrapped(reply.arguments().constFirst());
        // Portals older than version 2 know only Read.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<bool> PortalSettings::prefersDarkColorScheme() const
{
    const std::optional<QVariant> scheme = read(kAppearanceNamespace, kColorSchemeKey);
    if (!scheme)
        return std::nullopt;
    bool ok = false;
    const uint value = scheme->toUInt(&ok);
    if (!ok || value == 0)
        return std::nullopt;
    return value == 1;
}

void PortalSettings::handleSettingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3)
        return;
    emit settingChanged(arguments.at(0).toString(), arguments.at(1).toString(), unwrapped(arguments.at(2)));
}
