/*
 * Shows notifications through the desktop's notification server over D-Bus and passes on what the
 * user does with them. notify sends the request without waiting and reports through its callback,
 * with the server's id on success or 0 and an error text on failure. The ids of successful sends
 * are kept in m_sentIds, and both signal handlers drop signals for ids not in it, since the server
 * also serves other applications.
 */
#include "DesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The "image-data" hint: width, height, row stride, has alpha, bits per sample, channels, bytes.
struct NotificationImage
{
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};

// The order and types of the fields form the D-Bus signature (iiibiiay) that servers expect of
// this hint, so neither may change; the reading operator below has to mirror it.
QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage& image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample
        >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}

} // namespace

// This specializes a Qt template, so it must stand outside the unnamed namespace, and before the
// first QVariant::fromValue of the type.
Q_DECLARE_METATYPE(NotificationImage)

namespace {

NotificationImage notificationImage(const QImage& source)
{
    // This format puts the bytes in the order red, green, blue, alpha on every machine, which fits
    // the struct's defaults of alpha, 8 bits and 4 channels. A 10 by 5 image has a stride of 40
    // and 200 bytes of data.
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    NotificationImage image;
    image.width = rgba.width();
    image.height = rgba.height();
    image.rowStride = int(rgba.bytesPerLine());
    image.data = QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
    return image;
}

} // namespace

const QString DesktopNotifications::kDefaultActionKey = QStringLiteral("default");

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    // Without this registration QtDBus could not marshal the image held in the hints, so it comes
    // before any notify.
    qDBusRegisterMetaType<NotificationImage>();
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::notify(const Notification& notification, SentCallback sent)
{
    // Here the callback runs before notify returns; on the path below it runs later, from the
    // event loop.
    if (!m_bus.isConnected()) {
        m_lastFailureFoundNoServer = true;
        sent(0, QStringLiteral("No session bus: %1").arg(m_bus.lastError().message()));
        return;
    }

    QVariantMap hints;
    if (!notification.image.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(notificationImage(notification.image)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quillbin"));

    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The label of the default action is not shown by most servers; a click on the notification
    // itself invokes it. Servers that show it as a button would offer one that does nothing when
    // there is nothing to open.
    QStringList actions;
    if (notification.opensOnClick)
        actions = QStringList {kDefaultActionKey, tr("Open")};
    // The arguments follow the order of the Notify method: the id 0 replaces no earlier
    // notification, and the timeout -1 leaves the expiry to the server.
    message << QStringLiteral("Quillbin") << uint(0) << QString() << notification.title << notification.body << actions
            << hints << int(-1);

    // The watcher belongs to this object, so if the object is destroyed before the reply, the
    // callback is not called.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, sent = std::move(sent)](QDBusPendingCallWatcher* call) {
                // Deletion is deferred because the watcher is still emitting the signal being
                // handled.
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    // A bus that knows the name but cannot start its server has none either.
                    m_lastFailureFoundNoServer = reply.error().type() == QDBusError::ServiceUnknown
                        || reply.error().name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
                    sent(0, reply.error().message());
                    return;
                }
                m_sentIds.insert(reply.value());
                sent(reply.value(), QString());
            });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& actionKey)
{
    if (m_sentIds.contains(id))
        emit actionInvoked(id, actionKey);
}

void DesktopNotifications::onNotificationClosed(uint id, uint reason)
{
    // remove tells whether the id was there, so a close is passed on once and later signals for
    // that id are dropped, unless a new notification is given it.
    if (m_sentIds.remove(id))
        emit notificationClosed(id, reason);
}
