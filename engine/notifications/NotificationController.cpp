/*
 * Posts desktop notifications and acts on the user's answer to them. The sending methods meet in
 * deliver, which hands the notification over and, once an id comes back, keeps the click's data
 * under that id. A later click or dismissal is looked up by the id, marks the application as
 * activated by a notification for a short time and, for a click on the notification itself, opens
 * the stored address. When the desktop has no notification server, failures go to alerts instead.
 */
#include "NotificationController.h"

#include "engine/desktop/DesktopOpener.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DesktopNotifications.h"
#include "platform/os/UserDefaults.h"

#include <chrono>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Keys of the map kept for each notification: deliver writes them and notificationResponded reads
// them back.
const QString kUrlKey = QStringLiteral("url");
const QString kAppleScriptKey = QStringLiteral("appleScript");
const QString kNoServerTitle = QStringLiteral("Notifications are not available");
// Long enough for the reopen that a click on a notification causes, short enough that a reopen the
// user asks for later still opens the grid.
constexpr auto kActivationMemory = 2s;

// A local file is passed on as a plain path, anything else as a fully percent-encoded address.
void openWithDesktop(const QUrl& url)
{
    DesktopOpener::openAddress(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
}

} // namespace

NotificationController::NotificationController(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_notifications(new DesktopNotifications(bus, this))
    , m_urlOpener(openWithDesktop)
{
    // An action with another key still counts as an answer, but opens nothing.
    connect(m_notifications, &DesktopNotifications::actionInvoked, this, [this](uint id, const QString& key) {
        notificationResponded(id, key == DesktopNotifications::kDefaultActionKey);
    });
    // The entry must go last, because notificationResponded finds the notification by it. Closing
    // for another reason than the user's dismissal only drops the entry and marks no activation.
    connect(m_notifications, &DesktopNotifications::notificationClosed, this, [this](uint id, uint reason) {
        if (reason == DesktopNotifications::kDismissedByUser)
            notificationResponded(id, false);
        m_userInfo.remove(id);
    });
}

NotificationController::~NotificationController() = default;

void NotificationController::sendNotificationWithTitle(const QString& title,
                                                       const QString& description,
                                                       const QImage& image,
                                                       const QString& openClickedUrl)
{
    sendNotificationWithTitle(title, description, image, openClickedUrl, QString());
}

void NotificationController::sendNotificationWithTitle(const QString& title,
                                                       const QString& description,
                                                       const QImage& image,
                                                       const QString& openClickedUrl,
                                                       const QString& appleScript)
{
    if (!UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("NotificationsEnabled")))
        return;
    deliver(Kind::Report, title, description, image, openClickedUrl, appleScript);
}

void NotificationController::sendFailureNotificationWithTitle(const QString& title,
                                                              const QString& description,
                                                              const QImage& image,
                                                              const QString& openClickedUrl,
                                                              const QString& appleScript)
{
    // With the setting off a failure shows nothing at all: the alert that stands in for a missing
    // server is reached only through deliver.
    if (!UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("NotificationsEnabled")))
        return;
    deliver(Kind::Failure, title, description, image, openClickedUrl, appleScript);
}

void NotificationController::deliverNotificationWithTitle(const QString& title,
                                                          const QString& description,
                                                          const QImage& image,
                                                          const QString& openClickedUrl,
                                                          const QString& appleScript)
{
    // Sent as a report, so without a server it leaves log lines but no alert.
    deliver(Kind::Report, title, description, image, openClickedUrl, appleScript);
}

void NotificationController::deliver(Kind kind,
                                     const QString& title,
                                     const QString& description,
                                     const QImage& image,
                                     const QString& openClickedUrl,
                                     const QString& appleScript)
{
    // Holds only what the caller gave, so it may stay empty.
    QVariantMap userInfo;
    if (!openClickedUrl.isEmpty())
        userInfo.insert(kUrlKey, openClickedUrl);
    if (!appleScript.isEmpty())
        userInfo.insert(kAppleScriptKey, appleScript);

    // AppleScript does not run here: only an address or a path gives a click something to do.
    const bool opensOnClick = !openClickedUrl.isEmpty() && urlForClickedUrl(openClickedUrl).has_value();
    // The callback holds copies, since the parameters are references that need not outlive this
    // call. Title and description are among them for the alert that may replace the notification.
    m_notifications->notify({title, description, image, opensOnClick},
                            [this, userInfo, kind, title, description](uint id, const QString& error) {
                                if (id == 0) {
                                    qCWarning(lcEngine).noquote()
                                        << QStringLiteral("UNUserNotificationCenter add notification error: ") + error;
                                    // Only a missing server leads to alerts; any other error ends
                                    // with the warning above.
                                    if (m_notifications->lastFailureFoundNoServer())
                                        showWithoutServer(kind, title, description);
                                } else {
                                    // Stored even when the map is empty: the entry is also what
                                    // makes an id known, so that dismissing a notification without
                                    // an address still counts as an answer.
                                    m_userInfo.insert(id, userInfo);
                                }
                                // Emitted after the table is updated, so a listener that answers
                                // the notification at once finds its entry.
                                emit notificationDelivered(id);
                            });
}

void NotificationController::showWithoutServer(Kind kind, const QString& title, const QString& description)
{
    // exchange returns the old value while setting the flag, so the line is logged once per
    // controller. It has its own flag because a report can come first: that logs the line, yet the
    // explaining alert must still wait for the first failure.
    if (!std::exchange(m_loggedNoServer, true))
        qCInfo(lcEngine) << "No notification server runs on the session bus: failures are shown in alerts instead";
    // Reports of success are not worth an alert each; a failure is, since nothing else would show it.
    if (kind != Kind::Failure)
        return;
    // Said once, as the first failure comes, and left under the failure's own alert.
    if (!std::exchange(m_toldNoServer, true))
        AlertHelper::showAlertWithTitle(kNoServerTitle,
                                        tr("No notification server is running on this desktop, so Quillbin cannot "
                                           "show notifications. Failures are shown in alerts instead."));
    AlertHelper::showCriticalAlertWithTitle(title, description);
}

bool NotificationController::isActivatedByNotification()
{
    // The timer that setActivatedByNotification started still runs after this, and then merely
    // clears a flag that is already false.
    return std::exchange(m_activatedByNotification, false);
}

std::optional<QUrl> NotificationController::urlForClickedUrl(const QString& text)
{
    QUrl url;
    if (text.startsWith(QLatin1String("https://")) || text.startsWith(QLatin1String("http://"))) {
        // Strict parsing comes first so that a valid address stays as it was written. Only a
        // rejected one has its blanks escaped, "a b" becoming "a%20b", and is tried again.
        url = QUrl(text, QUrl::StrictMode);
        if (!url.isValid()) {
            QString withEscapedBlanks = text;
            url = QUrl(withEscapedBlanks.replace(QLatin1Char(' '), QLatin1String("%20")), QUrl::StrictMode);
        }
    } else if (text.startsWith(QLatin1Char('/'))) {
        // fromLocalFile takes the text as a literal path, so a "#", "?" or "%" in a file name is
        // not read as part of an address.
        url = QUrl::fromLocalFile(text);
    } else {
        url = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    }
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

void NotificationController::setUrlOpener(UrlOpener opener)
{
    // An empty function restores the default, since calling an empty std::function throws.
    // m_urlOpener can therefore be called without a check.
    m_urlOpener = opener ? std::move(opener) : UrlOpener(openWithDesktop);
}

void NotificationController::notificationResponded(uint id, bool defaultAction)
{
    // An id without an entry, such as one whose notification has already closed, is ignored and
    // marks no activation.
    const auto found = m_userInfo.constFind(id);
    if (found == m_userInfo.cend())
        return;
    // A copy rather than a reference into the table, so later changes to the table cannot affect
    // it.
    const QVariantMap userInfo = found.value();
    // Set before the early return, as a dismissal counts too, and before the opener runs, so that
    // the flag already stands when opening has its effects.
    setActivatedByNotification();
    if (!defaultAction)
        return;

    // The warning does not end the handling: an address given along with the script is still
    // opened.
    if (userInfo.contains(kAppleScriptKey))
        qCWarning(lcEngine).noquote() << QStringLiteral("AppleScript execution error: ")
                + QStringLiteral("AppleScript is not available on this system; the notification's script was not run");
    const QString urlText = userInfo.value(kUrlKey).toString();
    if (urlText.isEmpty())
        return;
    if (const std::optional<QUrl> url = urlForClickedUrl(urlText))
        m_urlOpener(*url);
}

void NotificationController::setActivatedByNotification()
{
    m_activatedByNotification = true;
    // Each answer gets its own number, so that an older timer cannot cut a newer window short.
    // With answers at 0 s and 1.5 s, the timer firing at 2 s holds 1 while the count is 2 and
    // leaves the flag alone; the one at 3.5 s matches and clears it.
    const quint64 generation = ++m_activationGeneration;
    DelayScheduler::shared().schedule(kActivationMemory, this, [this, generation] {
        if (generation == m_activationGeneration)
            m_activatedByNotification = false;
    });
}
