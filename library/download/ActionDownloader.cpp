#include "ActionDownloader.h"

#include "engine/NotificationNames.h"
#include "library/install/ActionFilesController.h"
#include "library/server/ActionServer.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"

#include <QDateTime>
#include <QProgressBar>

#include <chrono>

namespace {

const QString kBundleExtension = QStringLiteral(".qbbundle");
// Far above any real bundle, which is a few megabytes, and the time such a bundle takes on a slow
// line: a server that sends without end, or a byte at a time, is refused rather than waited on.
constexpr ActionServerDownload::Limits kBundleLimits {qint64(256) * 1024 * 1024, std::chrono::minutes(10)};

} // namespace

ActionDownloader::ActionDownloader()
    : m_download(this, kBundleLimits)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationNames::kActionSingleInstallCompleted,
                       [this](const QString&, const QVariantMap&) { actionUpdateInstallCompleted(); });
    center.addObserver(this, NotificationNames::kActionSingleInstallAborted,
                       [this](const QString&, const QVariantMap&) { actionUpdateInstallAborted(); });
}

ActionDownloader::~ActionDownloader()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ActionDownloader::downloadAction(const QString& name)
{
    if (isBusy()) {
        const bool alreadyAsked = m_waitingNames.contains(name)
            || (m_isCurrentlyDoingTask && !m_isUpdatingActions && name == m_actionNameToDownload);
        if (!alreadyAsked)
            m_waitingNames.append(name);
        return;
    }
    m_isCurrentlyDoingTask = true;
    m_isUpdatingActions = false;
    m_afterSingleUpdate = nullptr;
    m_actionNameToDownload = name;
    beginProgress();
    startDownload();
}

void ActionDownloader::updateActions(const QStringList& names, std::function<void()> afterSingleUpdate)
{
    if (isBusy() || names.isEmpty())
        return;
    m_afterSingleUpdate = std::move(afterSingleUpdate);
    m_actionNamesToUpdate = names;
    m_isUpdatingActions = true;
    m_numActionsBeingUpdated = names.size();
    m_currentlyUpdatingActionIndex = 0;
    beginProgress();
    startDownload();
}

QString ActionDownloader::currentName() const
{
    return m_isUpdatingActions ? m_actionNamesToUpdate.at(m_currentlyUpdatingActionIndex) : m_actionNameToDownload;
}

void ActionDownloader::beginProgress()
{
    QString label;
    if (!m_isUpdatingActions)
        label = QStringLiteral("Downloading %1 Action...").arg(currentName());
    else if (m_numActionsBeingUpdated != 1)
        label = QStringLiteral("Updating %1 Actions...").arg(m_numActionsBeingUpdated);
    else
        label = QStringLiteral("Updating %1 Action...").arg(currentName());

    // An update run keeps its one window from the first action to the last.
    if (!m_isUpdatingActions || m_currentlyUpdatingActionIndex == 0)
        m_download.openProgress(label);
    else
        m_download.continueProgress(label);
}

void ActionDownloader::startDownload()
{
    const QString name = currentName();
    const std::optional<QUrl> server = ActionServer::address();
    if (!server) {
        // Nothing the support address could help with: the user sets the address.
        fail(ActionServer::noServerMessage(), false);
        return;
    }
    const QUrl url = ActionServer::bundleURL(*server, name, QDateTime::currentDateTimeUtc());
    const qint64 count = m_isUpdatingActions ? m_numActionsBeingUpdated : 1;
    const qint64 index = m_isUpdatingActions ? m_currentlyUpdatingActionIndex : 0;
    QString folderError;
    const bool started = m_download.start(
        url, name + kBundleExtension,
        [this, count, index](qint64 received, std::optional<qint64> expected) {
            DownloadProgressWindowController* progress = m_download.progress();
            if (!progress || !expected || *expected <= 0)
                return;
            const double percentage = double(received) / double(*expected) * 100.0;
            progress->setDeterminate(true);
            // Each action of a run has an equal share of the bar.
            progress->progressIndicator()->setValue(int((percentage + double(index) * 100.0) / double(count)));
        },
        [this, url](const HttpResponse& response) { downloadFinished(url, response); }, &folderError);
    if (!started)
        fail(QStringLiteral("No temporary folder could be made to download the action into: %1.").arg(folderError));
}

void ActionDownloader::downloadFinished(const QUrl& url, const HttpResponse& response)
{
    if (!response.isSuccess()) {
        QUrl logged = url;
        logged.setQuery(QString());
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error downloading action with URL %1\n%2").arg(logged.toString(), response.error);
        fail(response.error);
        return;
    }
    if (!m_isUpdatingActions) {
        m_download.closeProgress();
        ActionFilesController& installer = ActionFilesController::sharedActionFilesController();
        if (installer.isAlreadyInstallingAction()) {
            AlertHelper::showCriticalAlertWithTitle(
                QStringLiteral("%1 could not be installed").arg(m_actionNameToDownload),
                QStringLiteral("Another action is being installed. Download it again once that has finished."));
            m_download.removeFolder();
            endRun();
            startNextWaiting();
            return;
        }
        install(response.filePath);
        return;
    }
    installUpdate(response.filePath);
}

void ActionDownloader::installUpdate(const QString& path)
{
    if (m_currentlyUpdatingActionIndex >= m_numActionsBeingUpdated - 1)
        m_download.closeProgress();
    // The installer would drop it silently, and the run would wait for an install that never comes.
    if (ActionFilesController::sharedActionFilesController().isAlreadyInstallingAction()) {
        fail(QStringLiteral("Another action is being installed. Check for updates again once that has finished."));
        return;
    }
    install(path);
}

void ActionDownloader::install(const QString& path)
{
    m_isWaitingForInstall = true;
    ActionFilesController::sharedActionFilesController().addActionBundleOrScriptWithPath(path, true);
}

void ActionDownloader::actionUpdateInstallCompleted()
{
    if (!m_isWaitingForInstall)
        return;
    m_isWaitingForInstall = false;
    // The installer has unpacked its own copy.
    m_download.removeFolder();
    if (m_isCancellingInstall) {
        // The install was past stopping when Cancel came; the run stops after it.
        m_isCancellingInstall = false;
        m_download.closeProgress();
        endRun();
        startNextWaiting();
        return;
    }
    if (!m_isUpdatingActions) {
        ActionFilesController::sharedActionFilesController().showSingleActionInstallSucccessAlert();
        endRun();
        startNextWaiting();
        return;
    }
    if (m_currentlyUpdatingActionIndex < m_numActionsBeingUpdated - 1) {
        ++m_currentlyUpdatingActionIndex;
        beginProgress();
        startDownload();
        return;
    }
    const std::function<void()> afterUpdate = m_afterSingleUpdate;
    if (m_numActionsBeingUpdated == 1) {
        AlertHelper::showAlertWithTitle(
            QStringLiteral("Update Installed Successfully"),
            QStringLiteral("%1 update was installed successfully.").arg(m_actionNamesToUpdate.constFirst()));
    } else {
        AlertHelper::showAlertWithTitle(
            QStringLiteral("Updates Installed Successfully"),
            QStringLiteral("%1 action updates were installed successfully.").arg(m_numActionsBeingUpdated));
    }
    endRun();
    if (afterUpdate && m_numActionsBeingUpdated == 1)
        afterUpdate();
    startNextWaiting();
}

void ActionDownloader::actionUpdateInstallAborted()
{
    if (!m_isWaitingForInstall)
        return;
    m_isWaitingForInstall = false;
    m_download.removeFolder();
    // The installer has said why; what the run did before stays installed. A user's Cancel needs no
    // telling.
    if (m_isUpdatingActions && m_currentlyUpdatingActionIndex > 0 && !m_isCancellingInstall)
        showRunStopped(QStringLiteral("installed"));
    m_isCancellingInstall = false;
    m_download.closeProgress();
    endRun();
    startNextWaiting();
}

void ActionDownloader::fail(const QString& reason, bool askForSupport)
{
    const QString name = currentName();
    const bool stoppedRun = m_isUpdatingActions && m_numActionsBeingUpdated > 1;
    m_download.removeFolder();
    m_download.closeProgress();
    AlertHelper::showCriticalAlertWithTitle(QStringLiteral("%1 could not be downloaded").arg(name),
                                            askForSupport ? ActionServer::problemMessage(reason) : reason);
    if (stoppedRun)
        showRunStopped(QStringLiteral("downloaded"));
    endRun();
    startNextWaiting();
}

// How far the run got, after the alert that said why it stopped: the actions before the failed one
// were installed, those after it were not asked for.
void ActionDownloader::showRunStopped(const QString& failure)
{
    AlertHelper::showAlertWithTitle(
        QStringLiteral("Updates Stopped"),
        QStringLiteral("%1 of %2 action updates were installed. %3 could not be %4, so the rest were not downloaded.")
            .arg(m_currentlyUpdatingActionIndex)
            .arg(m_numActionsBeingUpdated)
            .arg(currentName(), failure));
}

void ActionDownloader::cancel()
{
    // The installer reads the downloaded archive until its report, which then ends the run: the file
    // stays until then, and the installer's own Cancel stops it.
    if (m_isWaitingForInstall) {
        m_isCancellingInstall = true;
        m_download.closeProgress();
        ActionFilesController::sharedActionFilesController().cancel();
        return;
    }
    endRun();
    m_download.cancel();
    startNextWaiting();
}

void ActionDownloader::startNextWaiting()
{
    if (isBusy() || m_waitingNames.isEmpty())
        return;
    downloadAction(m_waitingNames.takeFirst());
}

void ActionDownloader::endRun()
{
    m_isCurrentlyDoingTask = false;
    m_isUpdatingActions = false;
    m_afterSingleUpdate = nullptr;
}
