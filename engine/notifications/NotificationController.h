#pragma once

#include "platform/core/SharedInstance.h"

#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class DesktopNotifications;

// The one place through which the application posts system notifications: finished tasks, results,
// Drop Bar additions. It honours "NotificationsEnabled", shows a picture when given one and acts on a
// click: it opens the URL or file the caller gave, and says in an alert why when nothing could. It
// also remembers for a short while that the user answered one of its notifications, so that the
// reopen this causes does not open the grid.
class NotificationController : public QObject, public SharedInstance<NotificationController>
{
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl& url)>;

    explicit NotificationController(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                    QObject* parent = nullptr);
    ~NotificationController() override;

    // Empty texts and a null image stand for "none". Nothing is sent while "NotificationsEnabled" is off.
    void sendNotificationWithTitle(const QString& title,
                                   const QString& description,
                                   const QImage& image,
                                   const QString& openClickedUrl);
    // As above with an AppleScript source to run on a click. There is no AppleScript on this system:
    // the source is kept with the notification and a click logs that it was not run.
    void sendNotificationWithTitle(const QString& title,
                                   const QString& description,
                                   const QImage& image,
                                   const QString& openClickedUrl,
                                   const QString& appleScript);
    // A failure's notification. Where no notification server runs on the session bus, an alert shows
    // its title and text instead, so that the failure does not pass unseen; the first such alert also
    // says that notifications are not available.
    void sendFailureNotificationWithTitle(const QString& title,
                                          const QString& description,
                                          const QImage& image,
                                          const QString& openClickedUrl = {},
                                          const QString& appleScript = {});
    // The delivery itself, whatever the setting says.
    void deliverNotificationWithTitle(const QString& title,
                                      const QString& description,
                                      const QImage& image,
                                      const QString& openClickedUrl,
                                      const QString& appleScript);

    // Whether the user answered (clicked or dismissed) one of the notifications in the last 2 s;
    // reading it clears it.
    bool isActivatedByNotification();

    // How a clicked notification's URL text becomes the address to open: http(s) addresses as they
    // are (blanks written as %20 when that is what makes them valid), absolute paths as files, any
    // other text as an https address.
    static std::optional<QUrl> urlForClickedUrl(const QString& text);

    // Replaces the desktop's opener (tests).
    void setUrlOpener(UrlOpener opener);

signals:
    // A notification was handed to the server (id) or could not be (0).
    void notificationDelivered(uint id);

private:
    enum class Kind { Report, Failure };

    void deliver(Kind kind,
                 const QString& title,
                 const QString& description,
                 const QImage& image,
                 const QString& openClickedUrl,
                 const QString& appleScript);
    void showWithoutServer(Kind kind, const QString& title, const QString& description);
    void notificationResponded(uint id, bool defaultAction);
    void setActivatedByNotification();

    DesktopNotifications* m_notifications = nullptr;
    QHash<uint, QVariantMap> m_userInfo;
    UrlOpener m_urlOpener;
    bool m_activatedByNotification = false;
    bool m_loggedNoServer = false;
    bool m_toldNoServer = false;
    quint64 m_activationGeneration = 0;
};
