#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// A notification server (org.freedesktop.Notifications) on a test's bus that records every Notify
// call and lets the test click or dismiss what it shows.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call
    {
        uint id = 0;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        QImage image; // from the "image-data" hint
    };

    explicit FakeNotificationServer(const QDBusConnection& bus);
    ~FakeNotificationServer() override;

    bool isRegistered() const { return m_registered; }
    const std::vector<Call>& calls() const { return m_calls; }

    void click(uint id); // the default action
    void dismiss(uint id);

public slots:
    uint Notify(const QString& appName,
                uint replacesId,
                const QString& appIcon,
                const QString& summary,
                const QString& body,
                const QStringList& actions,
                const QVariantMap& hints,
                int expireTimeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    bool m_registered = false;
    uint m_nextId = 1;
    std::vector<Call> m_calls;
};
