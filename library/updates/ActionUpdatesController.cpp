/*
 * Checks whether the server lists newer versions of installed actions and, if the user agrees, has
 * the downloader fetch them. The public check methods record what to check and which window to
 * reopen, then startCheck() leads through the download to processManifestFile(), which compares
 * the list with the catalogue and asks the user. One check runs at a time, guarded by
 * m_updateCheckInProgress; failure, an empty result, the user's answer and cancel() all release it
 * through finishCheck().
 */
#include "ActionUpdatesController.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "library/download/ActionDownloader.h"
#include "library/server/ActionServer.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringHelpers.h"
#include "platform/gui/AlertHelper.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <functional>

namespace {

const QString kManifestFileName = QStringLiteral("versions.txt");
const QString kFailureTitle = QStringLiteral("Failed to check for action updates.");
constexpr qsizetype kManifestFields = 5;
// A line per action of some hundred bytes: thousands of actions come to a few hundred kilobytes.
constexpr ActionServerDownload::Limits kManifestLimits {4 * 1024 * 1024, std::nullopt};

} // namespace

ActionUpdatesController::ActionUpdatesController()
    : m_download(this, kManifestLimits)
{
}

// Destroying m_download cancels a request still under way and closes its window.
ActionUpdatesController::~ActionUpdatesController() = default;

// A line with fewer than five tab-separated fields is skipped, and fields after the fifth are
// ignored. Empty text splits into one empty line, which is skipped too, so the result is an empty
// list.
QList<ActionUpdatesController::ManifestLine> ActionUpdatesController::parseManifest(const QString& text)
{
    QList<ManifestLine> lines;
    for (const QString& line : text.trimmed().split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < kManifestFields)
            continue;
        lines.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3), fields.at(4)});
    }
    return lines;
}

// Compares part by part and lets the first difference decide. The shorter version is padded with
// "0": "1.2" against "1.2.0" has no difference and gives false, while "1.2" against "1.2.1" is
// decided by "0" against "1".
bool ActionUpdatesController::isNewerVersion(const QString& offered, const QString& installed)
{
    const QStringList own = offered.split(QLatin1Char('.'));
    const QStringList theirs = installed.split(QLatin1Char('.'));
    const QString missing = QStringLiteral("0");
    for (qsizetype i = 0; i < std::max(own.size(), theirs.size()); ++i) {
        const int order = StringHelpers::compareVersion(i < own.size() ? own.at(i) : missing,
                                                        i < theirs.size() ? theirs.at(i) : missing);
        if (order != 0)
            return order < 0;
    }
    return false;
}

void ActionUpdatesController::checkForActionUpdates()
{
    if (refuseWhileChecking())
        return;
    // Forgets the window of an earlier check, which would otherwise be reopened after this one's
    // update.
    m_configType.reset();
    m_gridAction.reset();
    startCheck(nullptr, false);
}

void ActionUpdatesController::checkForUpdatesForActionFile(const ActionFilePtr& actionFile, bool toResolveConsoleError)
{
    // Must stop here, because startCheck() takes null to mean every action.
    if (!actionFile)
        return;
    // The quiet check shows nothing of its own, a refusal included.
    if (toResolveConsoleError ? m_updateCheckInProgress : refuseWhileChecking())
        return;
    m_configType.reset();
    m_gridAction.reset();
    startCheck(actionFile, toResolveConsoleError);
}

void ActionUpdatesController::checkForUpdatesFromConfigWindow(const ActionFilePtr& actionFile,
                                                              const std::shared_ptr<GridAction>& gridAction,
                                                              ActionConfigType configType)
{
    if (!actionFile || refuseWhileChecking())
        return;
    // Stored only after the refusal test, so a refused call leaves the running check's window
    // alone.
    m_configType = configType;
    m_gridAction = gridAction;
    startCheck(actionFile, false);
}

bool ActionUpdatesController::refuseWhileChecking()
{
    if (!m_updateCheckInProgress)
        return false;
    AlertHelper::showCriticalAlertWithTitle(
        QStringLiteral("An update check is already under way"),
        QStringLiteral("Check for action updates again once the one under way has finished."));
    return true;
}

// An empty name stands for every action. The state is set before the request begins, because a
// missing server or folder fails within this call and showFailure() must find the flag set in
// order to clear it.
void ActionUpdatesController::startCheck(const ActionFilePtr& actionFile, bool toResolveConsoleError)
{
    m_toResolveConsoleError = toResolveConsoleError;
    m_actionNameToCheckForUpdates = actionFile ? actionFile->actionName() : QString();
    // This copy is for reopening the window; finishCheck() clears the other name but not this one.
    m_actionName = m_actionNameToCheckForUpdates;
    m_updateCheckInProgress = true;
    m_download.openProgress(QStringLiteral("Checking for action updates..."), m_toResolveConsoleError);
    actualCheckForActionUpdates();
}

void ActionUpdatesController::actualCheckForActionUpdates()
{
    const std::optional<QUrl> server = ActionServer::address();
    if (!server) {
        // The message already tells the user what to change, so the support line is left out.
        showFailure(ActionServer::noServerMessage(), false);
        return;
    }
    const QUrl url = ActionServer::versionsURL(*server, QDateTime::currentDateTimeUtc());
    QString folderError;
    // When this returns false no request was made and the callback will not run, so the check has
    // to be ended here.
    if (!m_download.start(
            url, kManifestFileName, {},
            [this, url](const HttpResponse& response) { manifestDownloaded(url, response); }, &folderError))
        showFailure(QStringLiteral("No temporary folder could be made to download the versions list into: %1.")
                        .arg(folderError));
}

void ActionUpdatesController::manifestDownloaded(const QUrl& url, const HttpResponse& response)
{
    if (!response.isSuccess()) {
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error downloading manifest with URL %1\n%2").arg(url.toString(), response.error);
        showFailure(response.error);
        return;
    }
    // Closed before the list is read, so the progress window is gone when the result alert
    // appears.
    m_download.closeProgress();
    processManifestFile(response.filePath);
}

void ActionUpdatesController::processManifestFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary).noquote() << QStringLiteral("Error reading file at %1\n%2").arg(path, file.errorString());
        showFailure(QStringLiteral("The list of action versions could not be read: %1").arg(file.errorString()));
        return;
    }
    const QByteArray data = file.readAll();
    file.close();
    // The text is in memory and the file closed, so the folder can go before the user is asked
    // anything.
    m_download.removeFolder();
    // A byte order mark picks the encoding; without one the bytes are read as UTF-8.
    QStringDecoder decoder(QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8));
    // Decoding happens in the conversion to QString, so the type must be spelled out: with auto,
    // hasError() would be asked before any byte was decoded.
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error reading file at %1\n%2").arg(path, QStringLiteral("The file is not text."));
        showFailure(QStringLiteral("The list of action versions the server sent is not text."));
        return;
    }

    QStringList names;
    QString list;
    QString lastVersion;
    ActionFilePtr lastUpdate;
    const ActionFileList& catalogue = ActionFileParser::sharedActionFileParser().actionFiles();
    for (const ManifestLine& line : parseManifest(text)) {
        for (const ActionFilePtr& entry : catalogue) {
            // Both the name and the unique ID must match, so another action of the same name is
            // not offered as an update. An entry without an ID is left out, as two empty IDs would
            // otherwise count as equal.
            if (entry->actionName() != line.name || entry->uniqueID().isEmpty() || entry->uniqueID() != line.uniqueID)
                continue;
            if (!isNewerVersion(line.version, entry->version()))
                continue;
            if (!m_actionNameToCheckForUpdates.isEmpty() && m_actionNameToCheckForUpdates != line.name)
                continue;
            names.append(entry->actionName());
            list += QStringLiteral("- %1 (%2)\n").arg(entry->actionName(), line.version);
            // These describe the latest match and are used only when there is exactly one.
            lastVersion = line.version;
            lastUpdate = entry;
        }
    }

    qCInfo(lcLibrary).noquote() << QStringLiteral("Action update check found %1 newer versions").arg(names.size());
    if (names.isEmpty()) {
        // A quiet check that finds nothing ends without a word, but one that finds an update still
        // asks below.
        if (!m_toResolveConsoleError)
            AlertHelper::showAlertWithTitle(QStringLiteral("No Updates Available"),
                                            QStringLiteral("There are no action updates available at this time."));
        finishCheck();
        return;
    }

    // Read now, because finishCheck() clears the name before the answer is handled.
    const bool singleAction = !m_actionNameToCheckForUpdates.isEmpty();
    AlertHelper::Alert alert;
    if (names.size() == 1 && singleAction) {
        alert.title = QStringLiteral("Action Update Available");
        alert.message = QStringLiteral("%1 version %2 is available.\nYou have version %3.")
                            .arg(lastUpdate->actionName(), lastVersion, lastUpdate->version());
        alert.buttons = {QStringLiteral("Install Update"), QStringLiteral("Cancel")};
    } else if (names.size() == 1) {
        alert.title = QStringLiteral("1 Update Available");
        alert.message = QStringLiteral("The following action has an update available:\n\n%1").arg(list);
        alert.buttons = {QStringLiteral("Install Update"), QStringLiteral("Cancel")};
    } else {
        alert.title = QStringLiteral("%1 Updates Available").arg(names.size());
        alert.message = QStringLiteral("The following actions have updates available:\n\n%1").arg(list);
        alert.buttons = {QStringLiteral("Install Updates"), QStringLiteral("Cancel")};
    }
    // The check stays under way until the user has answered; the window to reopen is this check's,
    // whatever check runs by the time the update is installed.
    std::function<void()> reopen;
    // Stays empty for checks not begun in a config window, as those have reset m_configType.
    if (singleAction && m_configType)
        reopen = [configType = *m_configType, gridAction = m_gridAction, actionName = m_actionName] {
            reopenConfig(configType, gridAction, actionName);
        };
    AlertHelper::open(alert, [this, names, reopen](int pressed) {
        // Ends the check whatever was pressed, so the user can start another one even if the
        // downloader turns out to be busy.
        finishCheck();
        // Button 0 is the install button in each of the three alerts.
        if (pressed != 0)
            return;
        ActionDownloader& downloader = ActionDownloader::sharedActionDownloader();
        // Asked only after the answer, since a download may have begun while the alert was open.
        if (downloader.isBusy()) {
            AlertHelper::showCriticalAlertWithTitle(
                QStringLiteral("The updates could not be started"),
                QStringLiteral("An action is being downloaded. Check for updates again once it has finished."));
            return;
        }
        downloader.updateActions(names, reopen);
    });
}

// Ends the check for any failure and can be called before a folder exists. The quiet flag must be
// read before finishCheck() resets it.
void ActionUpdatesController::showFailure(const QString& reason, bool askForSupport)
{
    m_download.removeFolder();
    m_download.closeProgress();
    if (!m_toResolveConsoleError)
        AlertHelper::showCriticalAlertWithTitle(kFailureTitle,
                                                askForSupport ? ActionServer::problemMessage(reason) : reason);
    finishCheck();
}

void ActionUpdatesController::finishCheck()
{
    m_updateCheckInProgress = false;
    m_toResolveConsoleError = false;
    m_actionNameToCheckForUpdates.clear();
}

// The close request goes out before the new window opens, so that it is not aimed at that window.
// An edit without its grid action opens nothing. For an add, the entry is looked up by name at
// this point, after the update, and nothing opens if the catalogue no longer has it.
void ActionUpdatesController::reopenConfig(ActionConfigType configType,
                                           const std::shared_ptr<GridAction>& gridAction,
                                           const QString& actionName)
{
    NotificationCenter::defaultCenter().post(NotificationNames::kCloseActionConfigWindows);
    EngineHooks& hooks = EngineHooks::shared();
    if (configType == ActionConfigType::Edit && gridAction) {
        hooks.editing.showEditWindowForAction(gridAction);
    } else if (configType == ActionConfigType::Add) {
        if (const ActionFilePtr entry = ActionFileParser::sharedActionFileParser().getActionWithType(actionName))
            hooks.editing.showAddWindowForAction(entry);
    }
}

// The progress window finds this method by its name and empty parameter list, so renaming it would
// silently cut off the Cancel button. Cancelling the download also drops its pending report, so
// manifestDownloaded() does not run afterwards.
void ActionUpdatesController::cancel()
{
    finishCheck();
    m_download.cancel();
}
