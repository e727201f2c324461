#include "FakeSettingsPortal.h"

#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

} // namespace

FakeSettingsPortal::FakeSettingsPortal(const QDBusConnection& bus, bool hasReadOne, int answerDelayMs)
    : m_bus(bus)
    , m_hasReadOne(hasReadOne)
    , m_answerDelayMs(answerDelayMs)
{
    moveToThread(&m_thread);
    m_thread.start();
    m_registered
        = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kService);
}

FakeSettingsPortal::~FakeSettingsPortal()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
    m_thread.quit();
    m_thread.wait();
}

void FakeSettingsPortal::announce(uint scheme)
{
    colorScheme = scheme;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
    signal << kAppearanceNamespace << kColorSchemeKey << QVariant::fromValue(QDBusVariant(scheme));
    m_bus.send(signal);
}

QDBusVariant FakeSettingsPortal::ReadOne(const QString& nameSpace, const QString& key)
{
    ++m_calls;
    QThread::msleep(m_answerDelayMs);
    if (!m_hasReadOne) {
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return {};
    }
    return value(nameSpace, key);
}

QDBusVariant FakeSettingsPortal::Read(const QString& nameSpace, const QString& key)
{
    ++m_calls;
    QThread::msleep(m_answerDelayMs);
    return QDBusVariant(QVariant::fromValue(value(nameSpace, key)));
}

QDBusVariant FakeSettingsPortal::value(const QString& nameSpace, const QString& key)
{
    if (nameSpace != kAppearanceNamespace || key != kColorSchemeKey) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }
    return QDBusVariant(colorScheme.load());
}
