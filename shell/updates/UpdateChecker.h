#pragma once

#include "platform/core/SharedInstance.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

struct HttpResponse;

// Checks the version manifest at a configurable address and tells the user when a newer Quillbin is
// out. It only tells: on this system the package manager installs updates. A check sends nothing
// about the user's system beyond the request itself. Checks run when the user asks, and on their own
// at the chosen interval while automatic checks are on (off until the user turns them on). Main
// thread only.
class UpdateChecker : public QObject, public SharedInstance<UpdateChecker>
{
    Q_OBJECT
public:
    static inline const QString kFeedAddressKey = QStringLiteral("UpdateFeedAddress");
    static inline const QString kCheckIntervalKey = QStringLiteral("UpdateCheckInterval");
    static inline const QString kAutomaticChecksKey = QStringLiteral("UpdateAutomaticChecks");
    static inline const QString kLastCheckTimeKey = QStringLiteral("UpdateLastCheckTime");
    static inline const QString kShowBetaVersionsKey = QStringLiteral("ShowBetaVersions");
    static constexpr qint64 kDefaultCheckInterval = 86400;

    std::optional<QDateTime> lastUpdateCheckDate() const;
    // In seconds.
    qint64 updateCheckInterval() const;
    void setUpdateCheckInterval(qint64 seconds);
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool automatic);

    // Asked for by the user: every outcome is shown, also "up to date" and a failure.
    void checkForUpdates();
    // Plans the next automatic check from the last one; nothing while automatic checks are off.
    void scheduleAutomaticCheck();

signals:
    // A check came back (whatever it said); the last-check time may have changed.
    void checkFinished();

private:
    void check(bool userInitiated);
    void handleResponse(const HttpResponse& response, bool userInitiated);

    // Bumped to drop a planned automatic check when the plan changes.
    quint64 m_scheduledCheck = 0;
    bool m_checking = false;
};
