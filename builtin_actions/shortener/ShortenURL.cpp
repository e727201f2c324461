#include "ShortenURL.h"

#include "engine/catalogue/ResourceImages.h"
#include "engine/database/GridDatabase.h"
#include "engine/dispatch/EventsHandler.h"
#include "engine/notifications/NotificationController.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/TaskStatusController.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/HttpClient.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/AlertHelper.h"

#include <QUrl>

namespace {

const QString kImageName = QStringLiteral("shorten-url");
constexpr int kRecentlySharedIconSide = 32;

QString failedTitle()
{
    return QStringLiteral("%1 Failed").arg(ShortenURL::kActionName);
}

void postShowExitStatus(bool success)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("QBTaskShowExitStatus"),
                                             {{QStringLiteral("success"), success}});
}

} // namespace

void ShortenURL::shortenURL(const QString& text)
{
    if (const GridActionPtr action = GridDatabase::sharedGridDatabase().getGridActionWithType(kActionName)) {
        EventsHandler handler;
        handler.createTaskForAction(action, QStringList {text}, QStringLiteral("dragged"), false);
    } else {
        shortenURLUsingBuiltInMethod(text);
    }
    // Usage events never leave the machine: they are only written to the debug log.
    qCDebug(lcBuiltinActions) << "Usage event \"Shorten URL via Service\"";
}

void ShortenURL::shortenURLUsingBuiltInMethod(const QString& text)
{
    m_taskStatus
        = TaskStatusController::sharedTaskStatusController().newTaskWithIcon(ResourceImages::imageNamed(kImageName));
    m_taskStatus->setIndeterminate(true);
    m_taskStatus->setStatusText(QStringLiteral("Getting shortened URL"));
    const std::optional<QString> address = ensureValidURL(text);
    if (!address) {
        finishTaskWithSuccess(false);
        return;
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("QBTasksDeterminateUpdated"));

    const QString baseAddress = UserDefaults::standardUserDefaults().stringForKey(kServiceBaseAddressKey);
    QUrl request = QUrl(baseAddress).resolved(QUrl(QStringLiteral("api-create.php")));
    // Every character outside the unreserved set is escaped, so "+" and "&" reach the service as
    // part of the address.
    request.setQuery(QStringLiteral("url=") + QString::fromLatin1(QUrl::toPercentEncoding(*address)), QUrl::StrictMode);
    HttpClient::shared().get(
        request, nullptr, [self = shared_from_this(), address = *address, baseAddress](const HttpResponse& response) {
            self->handleResponse(address, baseAddress, response);
        });
}

void ShortenURL::handleResponse(const QString& address, const QString& baseAddress, const HttpResponse& response)
{
    if (!response.isSuccess()) {
        QString reason = QStringLiteral("Unknown error");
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
    if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty())
        return candidate;
    showFailedNotification(QStringLiteral("Invalid URL"));
    return std::nullopt;
}

void ShortenURL::showFailedNotification(const QString& description)
{
    NotificationController::shared().sendNotificationWithTitle(failedTitle(), description,
                                                               ResourceImages::imageNamed(kImageName), QString());
}

void ShortenURL::finishTaskWithSuccess(bool success)
{
    if (m_taskStatus)
        m_taskStatus->finishWithFade(false);
    m_taskStatus.reset();
    postShowExitStatus(success);
}
