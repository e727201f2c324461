/*
 * Takes the place of the desktop's notification service: it stores each Notify call under a new id
 * and, when the test asks, sends the signals that a user's click or dismissal would cause. The
 * sender matches those signals to its notification by the id that Notify returned. A picture sent
 * along is unpacked on arrival and stored with the call.
 */
#include "FakeNotificationServer.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QImage imageFromHint(const QVariant& hint)
{
    // A missing hint arrives as an invalid variant, so a notification without a picture gets a
    // null image.
    if (!hint.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument argument = hint.value<QDBusArgument>();
    int width = 0, height = 0, rowStride = 0, bitsPerSample = 0, channels = 0;
    bool hasAlpha = false;
    QByteArray data;
    argument.beginStructure();
    // The structure has a fixed field order, so these reads can't be rearranged.
    argument >> width >> height >> rowStride >> hasAlpha >> bitsPerSample >> channels >> data;
    argument.endStructure();
    // Data shorter than its rows need is refused, since QImage would read past its end: 10 rows of
    // 40 bytes need 400.
    if (width <= 0 || height <= 0 || data.size() < qsizetype(rowStride) * height)
        return {};
    QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, rowStride,
                 hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // The image above only borrows the bytes of data, which is gone when this function returns,
    // hence the deep copy.
    return image.copy();
}

} // namespace

FakeNotificationServer::FakeNotificationServer(const QDBusConnection& bus)
    : m_bus(bus)
{
    m_registered
        = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        && m_bus.registerService(kService);
}

FakeNotificationServer::~FakeNotificationServer()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
}

void FakeNotificationServer::click(uint id)
{
    // The action is sent while the notification still counts as open; closing follows with reason
    // 2, dismissed by the user.
    emit ActionInvoked(id, QStringLiteral("default"));
    emit NotificationClosed(id, 2);
}

void FakeNotificationServer::dismiss(uint id)
{
    emit NotificationClosed(id, 2);
}

uint FakeNotificationServer::Notify(const QString& appName,
                                    uint,
                                    const QString&,
                                    const QString& summary,
                                    const QString& body,
                                    const QStringList& actions,
                                    const QVariantMap& hints,
                                    int)
{
    // The id of a notification to replace is ignored, so a replacement is recorded as a call of
    // its own.
    const uint id = m_nextId++;
    m_calls.push_back({id, appName, summary, body, actions, hints, imageFromHint(hints.value("image-data"))});
    return id;
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

void FakeNotificationServer::CloseNotification(uint id)
{
    // Reason 3 marks a closing asked for by this call, as opposed to 2 for the user's.
    emit NotificationClosed(id, 3);
}
