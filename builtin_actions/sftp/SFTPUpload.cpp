#include "SFTPUpload.h"

#include "builtin_actions/sftp/SFTPConnector.h"
#include "builtin_actions/sftp/SFTPMainThread.h"
#include "builtin_actions/sftp/SFTPUploadRun.h"
#include "engine/NotificationNames.h"
#include "engine/gridaction/GridAction.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"

#include <QThread>

namespace {

std::atomic<int> s_runningWorkThreads = 0;

// Asked on the main thread while the connection waits: the user compares the fingerprint with the
// one the server's administrator gives before trusting it.
bool askToTrustUnknownHost(const QString& host, int port, const QString& keyDescription)
{
    return SFTPMainThread::ask([=](const std::function<void(bool)>& answer) {
        const AlertHelper::Alert alert {
            AlertHelper::Style::Critical,
            QStringLiteral("Unknown Server Key"),
            QStringLiteral("The server \"%1\" (port %2) is not known yet. It presented the %3.\n\nTrust it only if "
                           "this fingerprint is the one the server's administrator gives you.")
                .arg(host)
                .arg(port)
                .arg(keyDescription),
            {QStringLiteral("Cancel"), QStringLiteral("Trust")},
        };
        AlertHelper::open(alert, [answer](int pressed) { answer(pressed == 1); });
    });
}

} // namespace

void SFTPUpload::handleDraggedURLs(const QList<QUrl>& urls)
{
    // A run cancelled while the keyring is asked ends there.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_workItem = cancelled;
    const auto upload = [this, self = shared_from_this(), urls, cancelled](const std::optional<QVariantMap>& secret) {
        if (cancelled->load())
            return;
        if (!secret) {
            // The keyring's own alert has explained; the command-line request still hears the end.
            completeTask(false);
            finishAction();
            return;
        }
        // Option values win over the secret where both hold a key.
        QVariantMap variables = *secret;
        variables.insert(gridAction()->extraVariables());
        startWorkItem([variables, urls](SFTPUpload& action, const std::atomic_bool& cancelled) {
            SFTPUploadRun(action, variables, urls, cancelled).run();
        });
    };
    if (!gridAction()) {
        upload(std::nullopt);
        return;
    }
    // The upload keeps the action until the keyring has answered.
    gridAction()->retrieveKeychainPasswordShowingErrors(true, false, nullptr, upload);
}

void SFTPUpload::testConnection(const QVariantMap& variables)
{
    startWorkItem([variables](SFTPUpload& action, const std::atomic_bool& cancelled) {
        action.runTestConnection(variables, cancelled);
    });
}

void SFTPUpload::cancel()
{
    if (m_workItem)
        m_workItem->store(true);
    finishCancelledAction();
}

int SFTPUpload::runningWorkThreads()
{
    return s_runningWorkThreads.load();
}

void SFTPUpload::startWorkItem(Work work)
{
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_workItem = cancelled;
    const std::weak_ptr<BuiltInAction> weak = weak_from_this();
    ++s_runningWorkThreads;
    QThread* thread = QThread::create([weak, cancelled, work = std::move(work)] {
        if (const BuiltInActionPtr action = weak.lock(); action && !cancelled->load())
            work(static_cast<SFTPUpload&>(*action), *cancelled);
        --s_runningWorkThreads;
    });
    thread->setObjectName(QStringLiteral("sftp-upload-queue"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void SFTPUpload::runTestConnection(const QVariantMap& variables, const std::atomic_bool& cancelled)
{
    SFTPConnector connector;
    connector.setCancelFlag(&cancelled);
    connector.setTrustUnknownHost(askToTrustUnknownHost);
    SFTPError error;
    // The session closes as soon as the login is known, before the answer is shown.
    const bool connected = connector.connect(variables, &error) != nullptr;
    const bool wasCancelled = cancelled.load();
    SFTPMainThread::post([connected, error, wasCancelled] {
        NotificationCenter::defaultCenter().post(NotificationNames::kTaskFinished);
        if (wasCancelled)
            return;
        if (connected)
            AlertHelper::showAlertWithTitle(QStringLiteral("Connection Successful"),
                                            QStringLiteral("SFTP connection succeeded."));
        else
            AlertHelper::showCriticalAlertWithTitle(QStringLiteral("Connection Failed"), error.description());
    });
    if (!wasCancelled)
        finishAction();
}
