#pragma once

#include "platform/os/StatusNotifierItem.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// A desktop panel on a test's bus: the StatusNotifierWatcher that items register with, and the host
// that shows them, reading each new icon and clicking them as a panel does. Every call it makes is
// asynchronous, so the items it talks to may live in the test's own thread.
class FakeStatusNotifierWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // hostRegistered false: a watcher whose panel shows no items.
    explicit FakeStatusNotifierWatcher(const QDBusConnection& bus, bool hostRegistered = true);
    ~FakeStatusNotifierWatcher() override;

    bool isRegistered() const { return m_registered; }
    bool isStatusNotifierHostRegistered() const { return m_hostRegistered; }
    // The bus names of the items, as they gave them.
    QStringList registeredItems() const { return m_items; }
    int protocolVersion() const { return 0; }
    // The side this panel draws items at: the item's own picture at one pixel a point, padded to a
    // square.
    static constexpr int kDrawnSide = 25;
    // Every icon the last registered item has shown, read when it registered and at each NewIcon: of
    // its pictures the one nearest kDrawnSide.
    const QList<QImage>& icons() const { return m_icons; }
    // What each reading found besides: the themed icon name, and the size of every picture, or an
    // invalid size for one whose bytes are not four for each pixel.
    struct Reading
    {
        QString iconName;
        QList<QSize> pixmapSizes;
    };
    const QList<Reading>& readings() const { return m_readings; }
    // All the pictures of the last reading, as the item sent them.
    const StatusNotifierIconPixmaps& lastPixmaps() const { return m_lastPixmaps; }

    // A panel slow to draw what it takes: it reads no icon until releaseReadings(), then the last one
    // it was told of.
    void holdReadings() { m_holdsReadings = true; }
    void releaseReadings();

    // Clicks the last registered item at a point on the screen.
    void activate(QPoint position);
    void openContextMenu(QPoint position);

public slots:
    void RegisterStatusNotifierItem(const QString& service);

signals:
    void StatusNotifierItemRegistered(const QString& service);

private slots:
    void readIcon();

private:
    void callItem(const QString& method, QPoint position);

    QDBusConnection m_bus;
    bool m_hostRegistered;
    bool m_registered = false;
    QStringList m_items;
    QList<QImage> m_icons;
    QList<Reading> m_readings;
    StatusNotifierIconPixmaps m_lastPixmaps;
    bool m_holdsReadings = false;
    bool m_readingHeld = false;
};
