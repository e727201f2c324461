/*
 * Registers the watcher on the bus, takes in items, and reads the newest one's icon properties.
 * Registration, each NewIcon signal and releaseReadings() all lead to readIcon(), which asks for
 * the properties and returns; the results are stored only when the reply arrives, so the event
 * loop must run before they can be seen. While readings are held, only the fact that one is due is
 * kept. Clicks go to the newest item too, and their replies are dropped.
 */
#include "FakeStatusNotifierWatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

QImage imageFromPixmap(const StatusNotifierIconPixmap& pixmap)
{
    // A 25 by 25 picture needs 2500 bytes; fewer give a null image, more are accepted and the rest
    // ignored. Widening to qsizetype first keeps the product from overflowing int.
    if (pixmap.width <= 0 || pixmap.height <= 0 || pixmap.bytes.size() < qsizetype(pixmap.width) * pixmap.height * 4)
        return {};
    QImage image(pixmap.width, pixmap.height, QImage::Format_ARGB32);
    // Pixels arrive as ARGB in network byte order: the bytes 80 FF 00 00 become 0x80FF0000 on any
    // host.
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
    // The object is exported before the name is taken, so a client that sees the name appear finds
    // the object there.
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
    // Subscribed before the first reading, so an icon changed in between still causes another one.
    // A signal from an older item also reads the newest, as readIcon() looks only at the end of
    // the list.
    m_bus.connect(item, StatusNotifierItem::kPath, kItemInterface, QStringLiteral("NewIcon"), this, SLOT(readIcon()));
    emit StatusNotifierItemRegistered(item);
    readIcon();
}

void FakeStatusNotifierWatcher::releaseReadings()
{
    // Dropped first, or readIcon() would merely mark the reading as held again. Three NewIcon
    // signals during the hold end in one reading here.
    m_holdsReadings = false;
    if (std::exchange(m_readingHeld, false))
        readIcon();
}

void FakeStatusNotifierWatcher::readIcon()
{
    if (m_items.isEmpty())
        return;
    if (m_holdsReadings) {
        m_readingHeld = true;
        return;
    }
    // All at once, as a panel reads an item it shows.
    QDBusMessage getAll
        = QDBusMessage::createMethodCall(m_items.last(), StatusNotifierItem::kPath,
                                         QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    getAll << kItemInterface;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(getAll), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *call;
        // A failed call leaves no trace: neither a reading nor an icon is added.
        if (reply.isError())
            return;
        const QVariantMap properties = reply.value();
        m_lastPixmaps = qdbus_cast<StatusNotifierIconPixmaps>(
            properties.value(QStringLiteral("IconPixmap")).value<QDBusArgument>());
        Reading reading {properties.value(QStringLiteral("IconName")).toString(), {}};
        for (const StatusNotifierIconPixmap& pixmap : std::as_const(m_lastPixmaps)) {
            // Exact, unlike the check in imageFromPixmap(): a picture with spare bytes gets an
            // invalid size here but can still become an icon.
            const bool whole = pixmap.bytes.size() == qsizetype(pixmap.width) * pixmap.height * 4;
            reading.pixmapSizes.append(whole ? QSize(pixmap.width, pixmap.height) : QSize());
        }
        m_readings.append(reading);
        // Only widths are compared, and the first of equals wins: of 22, 24 and 26, the distances
        // are 3, 1 and 1, so 24 is taken.
        const auto nearest
            = std::min_element(m_lastPixmaps.cbegin(), m_lastPixmaps.cend(), [](const auto& one, const auto& other) {
                  return std::abs(one.width - kDrawnSide) < std::abs(other.width - kDrawnSide);
              });
        // With no pictures at all, a reading is added without an icon, so the two lists need not
        // have the same length.
        if (nearest != m_lastPixmaps.cend())
            m_icons.append(imageFromPixmap(*nearest));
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
