#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>
#include <utility>

class QDBusServiceWatcher;

// One picture of the item as the StatusNotifierItem protocol carries it: ARGB32 (not premultiplied) in
// network byte order.
struct StatusNotifierIconPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using StatusNotifierIconPixmaps = QList<StatusNotifierIconPixmap>;
// What the host shows when the pointer rests on the item: here its name alone, no picture of its own.
struct StatusNotifierToolTip
{
    QString iconName;
    StatusNotifierIconPixmaps iconPixmaps;
    QString title;
    QString description;
};
Q_DECLARE_METATYPE(StatusNotifierIconPixmap)
Q_DECLARE_METATYPE(StatusNotifierIconPixmaps)
Q_DECLARE_METATYPE(StatusNotifierToolTip)

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierIconPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierIconPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

// The application's tray item as a StatusNotifierItem of its own on the session bus, registered with
// the desktop's StatusNotifierWatcher. Unlike the toolkit's tray icon it reports where the user
// clicked, which is where the grid must open, and it takes every animation frame as a ready picture.
// The slots named as the protocol names them are its D-Bus methods; only processes of the user who
// runs the application may click it, since a click opens the grid over what the user is doing.
class StatusNotifierItem : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(StatusNotifierIconPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(StatusNotifierToolTip ToolTip READ toolTip)
public:
    static const QString kPath;

    StatusNotifierItem(const QString& id,
                       const QString& title,
                       const QDBusConnection& bus = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Puts the item on the bus and asks the watcher to show it; registrationFinished answers.
    void registerItem();
    bool isRegistered() const { return m_registered; }
    // The picture the host shows from now on, drawn only when a host next reads it: an item that no
    // host shows, as where an XEmbed tray shows the application instead, never spends its start-up
    // drawing it. The drawing answers `renderings`, the same picture drawn at several scales: each is
    // sent as it is, and each of kUsualSides drawn down from the smallest rendering that covers it, every
    // one padded to a square, as hosts take only square pictures; and `themedName`, an icon of the
    // desktop's theme that hosts draw instead of the pictures, empty for none.
    using IconDrawing = std::function<std::pair<QList<QImage>, QString>()>;
    void setIconDrawing(IconDrawing draw);

    // The sides in pixels at which panels and their settings show tray items.
    static const QList<int> kUsualSides;

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // A host reads these to draw the item; each reading says so through pictureRead.
    QString iconName();
    StatusNotifierIconPixmaps iconPixmap();
    bool itemIsMenu() const { return false; }
    StatusNotifierToolTip toolTip() const { return {{}, {}, m_title, {}}; }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);

signals:
    // Whether a watcher took the item and a host shows it; false means nothing on screen shows it.
    void registrationFinished(bool shown);
    // A host read the item's picture, which it does to draw it; emitted after the picture is ready, before
    // the host has it.
    void pictureRead();
    void activated(QPoint position);
    void contextMenuRequested(QPoint position);

    void NewIcon();
    void NewTitle();
    void NewStatus(const QString& status);

private:
    // Whether the click being handled may act; another user's is answered with an error, any other
    // at once, before it acts.
    bool acceptClick();
    void askWatcher();
    void askForHost();
    void finishRegistration(bool shown);
    void storeIcon(const QList<QImage>& renderings, const QString& themedName);
    void drawPendingIcon();

    QDBusConnection m_bus;
    QString m_id;
    QString m_title;
    // Drawn when first read after a change, hence changed by the properties' readers.
    StatusNotifierIconPixmaps m_iconPixmaps;
    QString m_iconName;
    IconDrawing m_pendingDrawing;
    bool m_exported = false;
    bool m_registered = false;
    QDBusServiceWatcher* m_watcherWatcher = nullptr;
};
