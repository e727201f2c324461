/*
 * Fetches the version manifest, compares the offered release with the installed version and tells
 * the user the result. Both the user's request and the planned automatic check go through check(),
 * which differs only in the flag that decides whether failures and "up to date" are shown. After
 * each answer the next automatic check is planned. Settings live in UserDefaults and are read when
 * needed; the object itself keeps only the running-check flag and the number of the current plan.
 */
#include "UpdateChecker.h"

#include "engine/desktop/DesktopOpener.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/HttpClient.h"
#include "platform/os/UserDefaults.h"
#include "shell/startup/AppVersion.h"
#include "shell/updates/UpdateFeed.h"

#include <QUrl>

#include <algorithm>
#include <chrono>

// A stored value that does not convert to a date counts as no check at all.
std::optional<QDateTime> UpdateChecker::lastUpdateCheckDate() const
{
    const QVariant value = UserDefaults::standardUserDefaults().value(kLastCheckTimeKey);
    if (!value.isValid() || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}

qint64 UpdateChecker::updateCheckInterval() const
{
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    return defaults.value(kCheckIntervalKey).isValid() ? defaults.integerForKey(kCheckIntervalKey)
                                                       : kDefaultCheckInterval;
}

void UpdateChecker::setUpdateCheckInterval(qint64 seconds)
{
    UserDefaults::standardUserDefaults().setValue(kCheckIntervalKey, seconds);
    scheduleAutomaticCheck();
}

bool UpdateChecker::automaticallyChecksForUpdates() const
{
    return UserDefaults::standardUserDefaults().boolForKey(kAutomaticChecksKey);
}

void UpdateChecker::setAutomaticallyChecksForUpdates(bool automatic)
{
    UserDefaults::standardUserDefaults().setValue(kAutomaticChecksKey, automatic);
    scheduleAutomaticCheck();
}

void UpdateChecker::checkForUpdates()
{
    check(true);
}

void UpdateChecker::scheduleAutomaticCheck()
{
    // Raised even when automatic checks are off, because a scheduled callback is not cancelled: it
    // compares its own number with the current one and does nothing if a later plan replaced it.
    const quint64 planned = ++m_scheduledCheck;
    if (!automaticallyChecksForUpdates())
        return;
    // At least 60, which also keeps the clamp below valid, as its lower bound must not exceed its
    // upper one.
    const qint64 interval = std::max<qint64>(updateCheckInterval(), 60);
    const std::optional<QDateTime> last = lastUpdateCheckDate();
    // With an interval of 86400, a check 3600 s ago gives a wait of 82800 s; one 100000 s ago
    // gives -13600, raised to 60. Without an earlier check the difference is 0, so again 60. A
    // last check in the future, after the clock was set back, waits one interval at most.
    const qint64 sinceLast = last ? last->secsTo(QDateTime::currentDateTimeUtc()) : interval;
    // Not in the first minute after launch, when the desktop is busiest.
    const qint64 wait = std::clamp<qint64>(interval - sinceLast, 60, interval);
    DelayScheduler::shared().schedule(std::chrono::seconds(wait), this, [this, planned] {
        if (planned == m_scheduledCheck)
            check(false);
    });
}

void UpdateChecker::check(bool userInitiated)
{
    if (m_checking)
        return;
    const QUrl address(UserDefaults::standardUserDefaults().stringForKey(kFeedAddressKey));
    if (!address.isValid() || address.scheme().isEmpty()) {
        qCWarning(lcShell).noquote() << QStringLiteral("No update feed address in %1").arg(kFeedAddressKey);
        return;
    }
    m_checking = true;
    HttpClient::shared().get(address, this, [this, userInitiated](const HttpResponse& response) {
        // Cleared before checkFinished is emitted, so a slot of that signal can start another
        // check.
        m_checking = false;
        handleResponse(response, userInitiated);
        emit checkFinished();
        // Comes after handleResponse(), which may have stored a new last-check time that the plan
        // counts from.
        scheduleAutomaticCheck();
    });
}

void UpdateChecker::handleResponse(const HttpResponse& response, bool userInitiated)
{
    // Read when the answer arrives, so a beta choice changed during the request already counts.
    const bool betas = UserDefaults::standardUserDefaults().boolForKey(kShowBetaVersionsKey);
    const std::optional<UpdateFeed::Release> release
        = response.isSuccess() ? UpdateFeed::offeredRelease(response.body, betas) : std::nullopt;
    if (!release) {
        const QString error = response.isSuccess() ? tr("The update information could not be read.") : response.error;
        qCWarning(lcShell).noquote() << QStringLiteral("Update check failed\n%1").arg(error);
        if (userInitiated)
            AlertHelper::showCriticalAlertWithTitle(tr("Quillbin could not check for updates"), error);
        return;
    }
    // Stored only once a release was read, so a failed check leaves the earlier time standing.
    UserDefaults::standardUserDefaults().setValue(kLastCheckTimeKey, QDateTime::currentDateTimeUtc());

    const QString installed = AppVersion::shortVersionString();
    if (!UpdateFeed::isNewer(release->version, installed)) {
        if (userInitiated)
            AlertHelper::showAlertWithTitle(tr("You're up to date"),
                                            tr("Quillbin %1 is the newest version available.").arg(installed));
        return;
    }
    qCInfo(lcShell).noquote() << QStringLiteral("Quillbin %1 is available").arg(release->version);
    AlertHelper::Alert alert;
    alert.title = tr("Quillbin %1 is available").arg(release->version);
    alert.message = tr("You have version %1. Install the new version through your package manager.").arg(installed);
    alert.buttons = release->page.isEmpty() ? QStringList {tr("OK")} : QStringList {tr("Show Release"), tr("Later")};
    // The page is copied into the callback because the release is local to this method. Button 0
    // is "OK" when there is no page and "Show Release" when there is one, hence the second
    // condition.
    AlertHelper::open(alert, [page = release->page](int pressed) {
        if (pressed == 0 && !page.isEmpty())
            DesktopOpener::openAddress(page);
    });
}
