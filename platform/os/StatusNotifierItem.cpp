#include "StatusNotifierItem.h"

#include "platform/core/Logging.h"
#include "platform/os/DBusCaller.h"

#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

int largerSide(const QImage& image)
{
    return std::max(image.width(), image.height());
}

// The smallest rendering that covers the side, else the largest: a picture drawn down stays sharper
// than one drawn up.
const QImage* sourceForSide(const QList<QImage>& renderings, int side)
{
    const QImage* best = nullptr;
    for (const QImage& rendering : renderings) {
        if (rendering.isNull())
            continue;
        const int candidate = largerSide(rendering);
        const int current = best ? largerSide(*best) : 0;
        if (!best || (current < side ? candidate > current : candidate >= side && candidate < current))
            best = &rendering;
    }
    return best;
}

// The picture centred on a transparent square of that side, drawn down to fit when it is larger: never
// stretched, as a host would stretch a picture that is not square to fill its square. Its pixels are
// copied, not painted, so that they reach the host as they were drawn.
QImage onSquare(const QImage& picture, int side)
{
    QImage fitted = picture;
    if (fitted.width() > side || fitted.height() > side)
        fitted = fitted.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted = fitted.convertToFormat(QImage::Format_ARGB32);
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    const int left = (side - fitted.width()) / 2;
    const int top = (side - fitted.height()) / 2;
    for (int y = 0; y < fitted.height(); ++y) {
        std::memcpy(square.scanLine(top + y) + qsizetype(left) * 4, fitted.constScanLine(y),
                    qsizetype(fitted.width()) * 4);
    }
    return square;
}

StatusNotifierIconPixmap pixmapFromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierIconPixmap pixmap;
    pixmap.width = argb.width();
    pixmap.height = argb.height();
    pixmap.bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return pixmap;
}

} // namespace

const QString StatusNotifierItem::kPath = QStringLiteral("/StatusNotifierItem");
const QList<int> StatusNotifierItem::kUsualSides {16, 22, 24, 32, 48};

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierIconPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierIconPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmaps << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmaps >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

StatusNotifierItem::StatusNotifierItem(const QString& id,
                                       const QString& title,
                                       const QDBusConnection& bus,
                                       QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_id(id)
    , m_title(title)
{
    qDBusRegisterMetaType<StatusNotifierIconPixmap>();
    qDBusRegisterMetaType<StatusNotifierIconPixmaps>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (m_exported)
        m_bus.unregisterObject(kPath);
}

void StatusNotifierItem::registerItem()
{
    if (!m_bus.isConnected()) {
        // Running without a session bus is a known way to run, already reported at start.
        qCInfo(lcPlatform) << "The tray item is offered to no panel: the application runs without a bus";
        finishRegistration(false);
        return;
    }
    if (!m_exported) {
        m_exported = m_bus.registerObject(kPath, this,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                              | QDBusConnection::ExportAllProperties);
        if (!m_exported) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Registering the tray item failed\n%1").arg(m_bus.lastError().message());
            finishRegistration(false);
            return;
        }
        // A panel that restarts brings a new watcher, which knows none of the items of the old one.
        m_watcherWatcher
            = new QDBusServiceWatcher(kWatcherService, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_watcherWatcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifierItem::askWatcher);
    }
    askWatcher();
}

void StatusNotifierItem::askWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherInterface,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_bus.baseService();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (call->isError()) {
                    qCInfo(lcPlatform).noquote()
                        << QStringLiteral("No tray watcher took the tray item\n%1").arg(call->error().message());
                    finishRegistration(false);
                    return;
                }
                askForHost();
            });
}

void StatusNotifierItem::askForHost()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A watcher that cannot say is taken at its word that it shows items.
        const bool shown = reply.isError() || reply.value().variant().toBool();
        if (!shown)
            qCInfo(lcPlatform) << "The tray watcher has no panel that shows the tray item";
        finishRegistration(shown);
    });
}

void StatusNotifierItem::finishRegistration(bool shown)
{
    m_registered = shown;
    emit registrationFinished(shown);
}

void StatusNotifierItem::setIconDrawing(IconDrawing draw)
{
    m_pendingDrawing = std::move(draw);
    if (m_exported)
        emit NewIcon();
}

QString StatusNotifierItem::iconName()
{
    drawPendingIcon();
    emit pictureRead();
    return m_iconName;
}

StatusNotifierIconPixmaps StatusNotifierItem::iconPixmap()
{
    drawPendingIcon();
    emit pictureRead();
    return m_iconPixmaps;
}

void StatusNotifierItem::drawPendingIcon()
{
    if (!m_pendingDrawing)
        return;
    const auto [renderings, themedName] = std::exchange(m_pendingDrawing, nullptr)();
    storeIcon(renderings, themedName);
}

void StatusNotifierItem::storeIcon(const QList<QImage>& renderings, const QString& themedName)
{
    // Hosts pick the picture nearest the side they draw at; one side is sent once.
    QMap<int, QImage> squares;
    for (const QImage& rendering : renderings) {
        if (!rendering.isNull())
            squares.insert(largerSide(rendering), onSquare(rendering, largerSide(rendering)));
    }
    for (const int side : kUsualSides) {
        if (squares.contains(side))
            continue;
        if (const QImage* source = sourceForSide(renderings, side))
            squares.insert(side, onSquare(*source, side));
    }
    m_iconPixmaps.clear();
    for (const QImage& square : std::as_const(squares))
        m_iconPixmaps.append(pixmapFromImage(square));
    m_iconName = themedName;
}

bool StatusNotifierItem::acceptClick()
{
    if (!DBusCaller::acceptCaller(*this, QStringLiteral("Only the user who runs the application can click its item")))
        return false;
    // What a click opens may run until the user closes it (a menu runs its own loop): the host hears
    // back at once, not when the menu has gone.
    if (calledFromDBus()) {
        setDelayedReply(true);
        connection().send(message().createReply());
    }
    return true;
}

void StatusNotifierItem::Activate(int x, int y)
{
    if (!acceptClick())
        return;
    emit activated(QPoint(x, y));
}

void StatusNotifierItem::SecondaryActivate(int x, int y)
{
    // The middle button: taken as the main click, since the item has one action only.
    if (!acceptClick())
        return;
    emit activated(QPoint(x, y));
}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    if (!acceptClick())
        return;
    emit contextMenuRequested(QPoint(x, y));
}
