#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

// The desktop's notification server (org.freedesktop.Notifications on the session bus). Sending never
// waits for the server: the answer comes later on the main thread. Clicks and dismissals arrive as
// signals for the ids this object sent; other programs' notifications are never reported.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    // The action key the server reports when the user clicks the notification itself.
    static const QString kDefaultActionKey;
    // NotificationClosed's reason for a notification the user dismissed.
    static constexpr uint kDismissedByUser = 2;

    struct Notification
    {
        QString title;
        QString body; // may be empty
        QImage image; // sent as "image-data" when not null
        // Whether a click on it opens something: only then does it offer its "Open" action.
        bool opensOnClick = false;
    };

    // The id the server gave the notification, or 0 with the error's text.
    using SentCallback = std::function<void(uint id, const QString& error)>;

    explicit DesktopNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    void notify(const Notification& notification, SentCallback sent);
    // Whether the last notification that could not be sent failed because nothing on the bus serves
    // the notifications (or there is no bus), rather than because the server refused it. Read in the
    // callback of that notification.
    bool lastFailureFoundNoServer() const { return m_lastFailureFoundNoServer; }

signals:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QSet<uint> m_sentIds;
    bool m_lastFailureFoundNoServer = false;
};
