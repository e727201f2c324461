/*
 * Turns a text into a web address, asks the shortening service for a short one and hands the
 * result to the user. A matching action on the grid takes the job over; otherwise the built-in way
 * opens a task, checks the text, sends a GET request and goes on in handleResponse() when the
 * answer comes. The callback holds the object through shared_from_this(), so a shared pointer must
 * already own it. m_taskStatus is set at the start of the built-in way and let go in
 * finishTaskWithSuccess(), which its failing and successful exits call.
 */
#include "ShortenURL.h"

#include "engine/NotificationNames.h"
#include "engine/catalogue/ResourceImages.h"
#include "engine/database/GridDatabase.h"
#include "engine/dispatch/EventsHandler.h"
#include "engine/notifications/NotificationController.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/TaskStatusController.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/HttpClient.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/UserDefaults.h"

#include <QUrl>

namespace {

const QString kImageName = QStringLiteral("shorten-url");
constexpr int kRecentlySharedIconSide = 32;
const QString kInvalidURL = QStringLiteral("Invalid URL");
constexpr qsizetype kMaximumHostNameLength = 253;
constexpr qsizetype kMaximumLabelLength = 63;

QString failedTitle()
{
    return QStringLiteral("%1 Failed").arg(ShortenURL::kActionName);
}

void postShowExitStatus(bool success)
{
    NotificationCenter::defaultCenter().post(NotificationNames::kTaskShowExitStatus,
                                             {{QStringLiteral("success"), success}});
}

// A host that a name lookup can be asked about: an address, or a name of at most 253 characters in
// labels of 1 to 63 (a trailing dot aside). Anything else is no web address, however it parses.
bool isHostName(const QString& host)
{
    if (host.isEmpty())
        return false;
    if (host.contains(QLatin1Char(':')))
        return true; // an IPv6 address, which the URL parser has checked
    // The limits are checked on the encoded form that a lookup uses, in which an international
    // name can be longer than it looks. toAce() answers nothing for a name it can't encode, and
    // the test for empty then refuses it.
    QByteArray name = QUrl::toAce(host);
    // Without this, "example.org." would split into "example", "org" and an empty label, and be
    // refused like "a..b".
    if (name.endsWith('.'))
        name.chop(1);
    if (name.isEmpty() || name.size() > kMaximumHostNameLength)
        return false;
    for (const QByteArray& label : name.split('.')) {
        if (label.isEmpty() || label.size() > kMaximumLabelLength)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> ShortenURL::shortenURL(const QString& text)
{
    // Usage events never leave the machine: they are only written to the debug log.
    qCDebug(lcBuiltinActions) << "Usage event \"Shorten URL via Service\"";
    // The action gets the text as a single dropped item. Its outcome isn't known here, so nullopt
    // means handed over, not shortened.
    if (const GridActionPtr action = GridDatabase::sharedGridDatabase().getGridActionWithType(kActionName)) {
        EventsHandler handler;
        handler.createTaskForAction(action, QStringList {text}, QStringLiteral("dragged"), false);
        return std::nullopt;
    }
    return shortenURLUsingBuiltInMethod(text);
}

std::optional<QString> ShortenURL::shortenURLUsingBuiltInMethod(const QString& text)
{
    m_taskStatus
        = TaskStatusController::sharedTaskStatusController().newTaskWithIcon(ResourceImages::imageNamed(kImageName));
    m_taskStatus->setIndeterminate(true);
    m_taskStatus->setStatusText(QStringLiteral("Getting shortened URL"));
    const std::optional<QString> address = ensureValidURL(text);
    if (!address) {
        // ensureValidURL() has already told the user, so only the task is left to end.
        finishTaskWithSuccess(false);
        return kInvalidURL;
    }
    NotificationCenter::defaultCenter().post(NotificationNames::kTasksDeterminateUpdated);

    const QString baseAddress = UserDefaults::standardUserDefaults().stringForKey(kServiceBaseAddressKey);
    // resolved() replaces what follows the last slash of the base path: "/s/" gives
    // "/s/api-create.php", while "/s" gives "/api-create.php".
    QUrl request = QUrl(baseAddress).resolved(QUrl(QStringLiteral("api-create.php")));
    // Every character outside the unreserved set is escaped, so "+" and "&" reach the service as
    // part of the address.
    request.setQuery(QStringLiteral("url=") + QString::fromLatin1(QUrl::toPercentEncoding(*address)), QUrl::StrictMode);
    // The base address travels with the request, so the answer is checked against the one that was
    // asked even if the setting changes meanwhile.
    HttpClient::shared().get(
        request, nullptr, [self = shared_from_this(), address = *address, baseAddress](const HttpResponse& response) {
            self->handleResponse(address, baseAddress, response);
        });
    return std::nullopt;
}

void ShortenURL::handleResponse(const QString& address, const QString& baseAddress, const HttpResponse& response)
{
    if (!response.isSuccess()) {
        QString reason = QStringLiteral("Unknown error");
        // A status of 400 or more, such as 503, takes precedence over the client's own error text;
        // without either, the reason stays "Unknown error".
        if (response.status >= 400)
            reason = QStringLiteral("HTTP status code %1.").arg(response.status);
        else if (!response.error.isEmpty())
            reason = response.error;
        AlertHelper::showCriticalAlertWithTitle(QStringLiteral("URL Shortener Error"),
                                                QStringLiteral("Error shortening URL - %1").arg(reason));
        finishTaskWithSuccess(false);
        return;
    }
    const QString shortAddress = QString::fromUtf8(response.body);
    // A successful response can still carry a message instead of an address, so the body has to
    // contain the service's base address before it reaches the clipboard.
    if (!shortAddress.contains(baseAddress)) {
        showFailedNotification(QStringLiteral("Error shortening URL"));
        qCWarning(lcBuiltinActions).noquote() << QStringLiteral("Error shortening URL:\n%1").arg(shortAddress);
        finishTaskWithSuccess(false);
        return;
    }
    Pasteboard::pasteURL(shortAddress);
    const QImage image = ResourceImages::imageNamed(kImageName);
    RecentlySharedController::sharedRecentlySharedController().addItem(RecentlySharedController::entryWithItem(
        shortAddress, address, kActionName, 1, ResourceImages::imageNamed(kImageName, kRecentlySharedIconSide)));
    postShowExitStatus(true);
    NotificationController::shared().sendNotificationWithTitle(QStringLiteral("%1 Completed").arg(kActionName),
                                                               QStringLiteral("URL is now on clipboard"), image,
                                                               shortAddress);
    finishTaskWithSuccess(true);
}

std::optional<QString> ShortenURL::ensureValidURL(const QString& text)
{
    const QUrl parsed(text);
    const QString candidate = parsed.isValid() && !parsed.scheme().isEmpty() ? text : QStringLiteral("http://") + text;
    const QUrl url(candidate);
    if (url.isValid() && !url.scheme().isEmpty() && isHostName(url.host()))
        return candidate;
    refuseInvalidURL();
    return std::nullopt;
}

QString ShortenURL::refuseInvalidURL()
{
    showFailedNotification(kInvalidURL);
    return kInvalidURL;
}

void ShortenURL::showFailedNotification(const QString& description)
{
    NotificationController::shared().sendFailureNotificationWithTitle(failedTitle(), description,
                                                                      ResourceImages::imageNamed(kImageName));
}

void ShortenURL::finishTaskWithSuccess(bool success)
{
    // A call without a task is allowed and still posts the exit status. Letting go of the pointer
    // keeps a second call from finishing the same task again.
    if (m_taskStatus)
        m_taskStatus->finishWithFade(false);
    m_taskStatus.reset();
    postShowExitStatus(success);
}
