#include "FakeStatusNotifierWatcher.h"

#include "platform/os/StatusNotifierItem.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QtEndian>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

QImage imageFromPixmap(const StatusNotifierIconPixmap& pixmap)
{
    if (pixmap.width <= 0 || pixmap.height <= 0 || pixmap.bytes.size() < qsizetype(pixmap.width) * pixmap.height * 4)
        return {};
    QImage image(pixmap.width, pixmap.height, QImage::Format_ARGB32);
    const auto* in = reinterpret_cast<const quint32*>(pixmap.bytes.constData());
    for (int y = 0; y < pixmap.height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < pixmap.width; ++x)
            line[x] = qFromBigEndian(*in++);
    }
    return image;
}

} // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(const QDBusConnection& bus, bool hostRegistered)
    : m_bus(bus)
    , m_hostRegistered(hostRegistered)
{
    m_registered = m_bus.registerObject(kPath, this,
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                            | QDBusConnection::ExportAllProperties)
        && m_bus.registerService(kService);
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service)
{
    // An item may give its path instead of a name; then the sender's name is the service.
    const QString item = service.startsWith(QLatin1Char('/')) ? message().service() : service;
    m_items.append(item);
    m_bus.connect(item, StatusNotifierItem::kPath, kItemInterface, QStringLiteral("NewIcon"), this, SLOT(readIcon()));
    emit StatusNotifierItemRegistered(item);
    readIcon();
}

void FakeStatusNotifierWatcher::readIcon()
{
    if (m_items.isEmpty())
        return;
    QDBusMessage get
        = QDBusMessage::createMethodCall(m_items.last(), StatusNotifierItem::kPath,
                                         QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kItemInterface << QStringLiteral("IconPixmap");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError())
            return;
        const auto pixmaps = qdbus_cast<StatusNotifierIconPixmaps>(reply.value().variant().value<QDBusArgument>());
        if (!pixmaps.isEmpty())
            m_icons.append(imageFromPixmap(pixmaps.front()));
    });
}

void FakeStatusNotifierWatcher::activate(QPoint position)
{
    callItem(QStringLiteral("Activate"), position);
}

void FakeStatusNotifierWatcher::openContextMenu(QPoint position)
{
    callItem(QStringLiteral("ContextMenu"), position);
}

void FakeStatusNotifierWatcher::callItem(const QString& method, QPoint position)
{
    if (m_items.isEmpty())
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(m_items.last(), StatusNotifierItem::kPath, kItemInterface, method);
    call << position.x() << position.y();
    m_bus.asyncCall(call);
}
