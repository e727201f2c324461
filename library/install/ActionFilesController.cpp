/*
 * Installs actions one after another, each through the same chain of steps. A batch starts in
 * processNextPath, which hands one path to addActionBundleOrScriptWithPath; a zipped bundle first
 * goes through a worker thread and comes back in unzipFinished, while folders and scripts go
 * straight to finishInstallingBundleOrScript. That step validates the item, places the copy,
 * rewrites its header if asked and sets the script's mode. Both ends of an install, success there
 * and failure in abortActionInstall, clear the busy flag, turn the parser's duplicates check back
 * on and then either post a notification or return to processNextPath.
 */
#include "ActionFilesController.h"

#include "QuillbinVersion.h"
#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/ActionNameRule.h"
#include "library/install/ActionArchive.h"
#include "library/install/ActionCopier.h"
#include "library/install/ActionHeaderRewriter.h"
#include "library/progress/DownloadProgressWindowController.h"
#include "library/temporary/TemporaryWorkFolder.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringHelpers.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Without the dot and in lower case, because they are compared with a lower-cased QFileInfo
// suffix.
const QString kBundleExtension = QStringLiteral("qbbundle");
const QString kScriptExtension = QStringLiteral("quillbin");
const QString kUpdatesPane = QStringLiteral("Updates");
const QString kInstallFailedTitle = QStringLiteral("Unable to Install Action");
const char* const kRewriteOperation = "-[ActionFilesController rewriteMetaData:path:]";
// Scripts run as the user; nobody else needs to write them.
constexpr mode_t kScriptMode = S_IRWXU;

// QFileInfo::isDir follows links, so the second test is what keeps a link to a folder from
// counting as a folder.
bool isFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// Uses lstat, so a link whose target is missing still counts as existing.
bool pathExists(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Compares device and inode instead of text, so two spellings of one path match. When either item
// is missing the answer is false, which is the normal case for a first install.
bool isSameItem(const QString& first, const QString& second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    return ::lstat(QFile::encodeName(first).constData(), &a) == 0
        && ::lstat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

ActionFilesController::ActionFilesController()
    : m_copier(&ActionCopier::copyItem)
{
    // One thread is enough, since the busy flag lets only one install run at a time.
    m_unzipPool.setMaxThreadCount(1);
}

ActionFilesController::~ActionFilesController()
{
    // The order matters: the flag asks the worker to stop early, the wait makes sure it no longer
    // writes into the folder or uses this object, and only then is the folder released.
    if (m_unzipCancelled)
        m_unzipCancelled->store(true);
    m_unzipPool.waitForDone();
    m_unzipFolder.reset();
    // Deleted directly, because closing a window with WA_DeleteOnClose leaves the deletion to an
    // event loop that may not run again.
    if (m_unzipProgress)
        delete m_unzipProgress.data();
}

void ActionFilesController::addActionBundlesOrScripts(const QList<QUrl>& urls)
{
    // Dropped before the list is touched, so a running batch keeps its paths, index and count.
    if (m_isAlreadyInstallingAction)
        return;
    m_numActionFilesAdded = 0;
    m_currentPathIndex = 0;
    m_paths.clear();
    for (const QUrl& url : urls) {
        // Gives an empty string for a URL that is not a local file.
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        const QString extension = QFileInfo(path).suffix().toLower();
        // A bundle passes as a folder or as a file, the file being taken for a zip later. A script
        // passes only when it is not a folder. The suffix is lower-cased above, so "Tool.QBBUNDLE"
        // is accepted too.
        if ((extension == kScriptExtension && !isFolder(path)) || extension == kBundleExtension)
            m_paths.append(path);
    }
    processNextPath();
}

// Each item comes back here when it ends, from inside its own install call. Callers must have
// cleared m_isAlreadyInstallingAction first, or the next path is dropped by the guard and the
// batch stops.
void ActionFilesController::processNextPath()
{
    if (m_currentPathIndex < m_paths.size()) {
        const QString path = m_paths.at(m_currentPathIndex);
        // Advanced before the install starts, because a folder or script may finish and re-enter
        // this method before the call below returns.
        ++m_currentPathIndex;
        addActionBundleOrScriptWithPath(path, false);
        return;
    }
    // Reached once the list is used up. With a count of 0 no summary appears; the items that
    // failed were dealt with one by one.
    if (m_numActionFilesAdded >= 2) {
        AlertHelper::showAlertWithTitle(
            QStringLiteral("New Actions Installed"),
            QStringLiteral("%1 new actions were installed successfully.\n\nYou can add these actions to the grid "
                           "from the add action menu.")
                .arg(m_numActionFilesAdded));
    } else if (m_numActionFilesAdded == 1) {
        showSingleActionInstallSucccessAlert();
    }
}

void ActionFilesController::showSingleActionInstallSucccessAlert()
{
    AlertHelper::Alert alert;
    alert.title = m_lastInstalledMessage;
    alert.message = QStringLiteral("You can now add this action to your Quillbin grid.");
    alert.buttons = {QStringLiteral("Add to Grid"), QStringLiteral("OK")};
    // The action is captured by value, since another install may replace m_lastInstalledActionFile
    // before a button is pressed. Index 0 is "Add to Grid".
    AlertHelper::open(alert, [actionFile = m_lastInstalledActionFile](int pressed) {
        if (pressed == 0 && actionFile)
            EngineHooks::shared().editing.addAction(actionFile);
    });
}

void ActionFilesController::addActionBundleOrScriptWithPath(const QString& path,
                                                            bool singleInstall,
                                                            const QString& rewrittenMetaData,
                                                            const QString& newName,
                                                            bool disableComments)
{
    if (m_isAlreadyInstallingAction)
        return;
    // Cleared for each item, or an earlier cancel would also stop this one in unzipFinished.
    m_installCancelled = false;
    m_isAlreadyInstallingAction = true;
    // Stays on for the whole install. Each way out has to switch it off again:
    // finishInstallingBundleOrScript does so on success, abortActionInstall on failure.
    ActionFileParser::sharedActionFileParser().setSkipDuplicatesCheck(true);
    // Set before the first check that can fail, because abortActionInstall reads it to choose
    // between a notification and the next path.
    m_singleInstall = singleInstall;
    m_rewrittenMetaData = rewrittenMetaData;
    m_disableComments = disableComments;

    const QFileInfo info(path);
    // completeBaseName cuts only the last suffix: "My.Tool.qbbundle" gives "My.Tool" and
    // "qbbundle", which are joined again below as the name in the Actions folder.
    const QString baseName = newName.isEmpty() ? info.completeBaseName() : newName;
    const QString extension = info.suffix().toLower();
    m_actionCopyToPath
        = DirectoryLocations::userActionsDirectory() + QLatin1Char('/') + baseName + QLatin1Char('.') + extension;
    // Also needed by abortActionInstall, so it is set before the checks below. A link to a bundle
    // folder makes it true as well, but the link check ends that install before anything is
    // unpacked.
    m_isZippedBundle = extension == kBundleExtension && !isFolder(path);

    // The name becomes part of a path, so it is checked before anything is written.
    if (!ActionNameRule::isPlainFileName(baseName)) {
        showInstallFailure(QStringLiteral("\"%1\" cannot be the name of an action file: a name may not contain "
                                          "\"/\" or begin with \".\".")
                               .arg(baseName));
        abortActionInstall();
        return;
    }
    // Neither the copy nor the catalogue follows a link, so it would fail later as an item without a
    // header, which is not what is wrong with it.
    if (info.isSymLink()) {
        showInstallFailure(QStringLiteral("\"%1\" is a symbolic link, and links are not installed. Install the "
                                          "item it points to instead.")
                               .arg(info.fileName()));
        abortActionInstall();
        return;
    }
    if (m_isZippedBundle) {
        // The window deletes itself when closed, and the QPointer then turns null, so later uses
        // test it first.
        m_unzipProgress = new DownloadProgressWindowController;
        m_unzipProgress->setAttribute(Qt::WA_DeleteOnClose);
        m_unzipProgress->setDelegate(this);
        m_unzipProgress->setDeterminate(true);
        m_unzipProgress->progressLabel()->setText(QStringLiteral("Installing %1...").arg(info.completeBaseName()));
        m_unzipProgress->showProgressWindow();
        unzipPath(path);
        return;
    }
    finishInstallingBundleOrScript(path);
}

// Sets two flags for two readers: the shared one is given to the worker's unpack, and
// m_installCancelled is read on the main thread in unzipFinished. The shared one is null while no
// unpacking runs.
void ActionFilesController::cancel()
{
    m_installCancelled = true;
    if (m_unzipCancelled)
        m_unzipCancelled->store(true);
}

void ActionFilesController::unzipPath(const QString& path)
{
    QString folderError;
    m_unzipFolder = TemporaryWorkFolder::create(&folderError);
    if (!m_unzipFolder) {
        // Called directly, as no worker was started; the failure takes the same route as one from
        // the worker.
        unzipFinished(path, ZipArchive::Outcome::Failed, folderError);
        return;
    }
    m_unzipCancelled = std::make_shared<std::atomic_bool>(false);
    const QString folder = m_unzipFolder->path();
    // The worker holds its own reference, so the flag stays alive even after unzipFinished resets
    // the member.
    const std::shared_ptr<std::atomic_bool> cancelled = m_unzipCancelled;
    // The destructor waits for this pool, so the controller outlives every call the worker queues.
    m_unzipPool.start([this, path, folder, cancelled] {
        // Runs on the worker thread, so it only queues the value; the window is touched on the
        // main thread alone.
        const auto progress = [this](quint64 processed, quint64 total) {
            const int percent = int(double(processed) / double(total) * 100.0);
            QMetaObject::invokeMethod(
                this, [this, percent] { showUnzipProgress(percent); }, Qt::QueuedConnection);
        };
        QString error;
        const ZipArchive::Outcome outcome = ActionArchive::unpack(path, folder, progress, cancelled.get(), &error);
        // Queued from the same thread as the progress calls, so it is delivered after them.
        QMetaObject::invokeMethod(
            this, [this, path, outcome, error] { unzipFinished(path, outcome, error); }, Qt::QueuedConnection);
    });
}

void ActionFilesController::showUnzipProgress(int percent)
{
    // The window may have been closed, and so deleted, while this call was waiting in the queue.
    if (!m_unzipProgress)
        return;
    m_unzipProgress->setDeterminate(true);
    m_unzipProgress->progressIndicator()->setValue(percent);
}

void ActionFilesController::unzipFinished(const QString& path, ZipArchive::Outcome outcome, const QString& error)
{
    // The worker has reported, so a later cancel has no flag left to set.
    m_unzipCancelled.reset();
    if (outcome == ZipArchive::Outcome::Failed) {
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error unzipping action bundle at path %1\n%2").arg(path, error);
        showInstallFailure(QStringLiteral("\"%1\" could not be unpacked: %2.").arg(QFileInfo(path).fileName(), error));
        abortActionInstall();
        return;
    }
    // The second test catches a cancel that came after the worker had finished but before this
    // queued call ran, when the outcome itself can still say success.
    if (outcome == ZipArchive::Outcome::Cancelled || m_installCancelled) {
        // The user stopped the install: the items after this one are not installed either.
        m_currentPathIndex = m_paths.size();
        // With the index at the end, the processNextPath call made by a batch's abort starts
        // nothing more. In a batch of five cancelled at the second item, the index goes from 2 to
        // 5, and the summary still counts the first item if it was installed.
        abortActionInstall();
        return;
    }
    QStringList names
        = QDir(m_unzipFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The work folder's own marker is not part of the archive and must not be taken for the
    // bundle.
    names.removeAll(TemporaryWorkFolder::kMarkerName);
    if (names.isEmpty()) {
        qCWarning(lcLibrary).noquote() << QStringLiteral("Error listing the contents of unzip directory %1\n%2")
                                              .arg(m_unzipFolder->path(), QStringLiteral("it is empty or unreadable"));
        showInstallFailure(QStringLiteral("\"%1\" could not be unpacked: the archive holds no action bundle.")
                               .arg(QFileInfo(path).fileName()));
        abortActionInstall();
        return;
    }
    // bundleEntries let through a single top-level item, so the first name is the bundle.
    finishInstallingBundleOrScript(m_unzipFolder->path() + QLatin1Char('/') + names.first());
}

// Runs on the main thread for every kind of item. Until placeCopy nothing in the Actions folder is
// changed, so an item refused by the earlier checks leaves an installed action as it was.
void ActionFilesController::finishInstallingBundleOrScript(const QString& path)
{
    if (m_isZippedBundle && m_unzipProgress) {
        // The remaining steps report no percentage.
        m_unzipProgress->setDeterminate(false);
    }

    const ActionFilePtr source = ActionFileParser::processPath(path);
    if (!source) {
        // An unreadable item reads as one without any header.
        ActionFile unreadable;
        unreadable.setMetaDataNotFound(true);
        ActionFileParser::validateMetaData(unreadable, true, nullptr);
        abortActionInstall();
        return;
    }
    // The version is looked at only when the header is valid, so one item does not raise both
    // complaints.
    if (!ActionFileParser::validateMetaData(*source, true, nullptr) || isTooNewForApplication(*source)) {
        abortActionInstall();
        return;
    }

    if (m_isZippedBundle) {
        // A zipped bundle is installed under the name read from the unpacked action, not the
        // archive's file name, so the destination chosen earlier is replaced. This name comes from
        // inside the archive and needs its own check: "a/b" would point into a subfolder.
        const QString name = source->actionName();
        if (!ActionNameRule::isPlainFileName(name)) {
            showInstallFailure(QStringLiteral("\"%1\" cannot be the name of an action file: a name may not contain "
                                              "\"/\" or begin with \".\".")
                                   .arg(name));
            abortActionInstall();
            return;
        }
        m_actionCopyToPath = DirectoryLocations::userActionsDirectory() + QLatin1Char('/') + name + QLatin1Char('.')
            + QFileInfo(path).suffix().toLower();
    }

    if (!placeCopy(path)) {
        abortActionInstall();
        return;
    }

    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    // Dropped before the lookup below, which has to find the copy just placed and not an older
    // entry.
    parser.invalidateActionsCache();
    EngineHooks::shared().grid.prepareGrid();
    const ActionFilePtr installed = parser.getActionWithTaskPath(m_actionCopyToPath);
    // The copy stays in the Actions folder in this case, as the message says; only a failed header
    // rewrite removes it.
    if (!installed) {
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error reading installed action at path %1").arg(m_actionCopyToPath);
        showInstallFailure(QStringLiteral("\"%1\" was copied into your Actions folder but could not be read there.")
                               .arg(QFileInfo(m_actionCopyToPath).fileName()));
        abortActionInstall();
        return;
    }
    // Rewritten first: the rewrite writes a new file, whose mode is then set.
    QString rewriteError;
    // An empty header means the script is left as it is, and the rewrite is not called at all.
    if (!m_rewrittenMetaData.isEmpty()
        && !rewriteMetaData(m_rewrittenMetaData, installed->scriptPath(), &rewriteError)) {
        removeHeaderlessCopy(rewriteError);
        abortActionInstall();
        return;
    }
    QString modeError;
    // A failure here does not end the install. It only changes the closing message and adds an
    // alert with the reason.
    const bool executable = setScriptPermissions(installed->scriptPath(), &modeError);

    parser.setSkipDuplicatesCheck(false);
    NotificationCenter::defaultCenter().post(NotificationNames::kReloadUserActionsTable);
    // Invalidated a second time because the header may have been rewritten since the first lookup,
    // which would leave the old one in the cache.
    parser.invalidateActionsCache();
    EngineHooks::shared().grid.prepareGrid();

    if (m_isZippedBundle) {
        closeUnzipProgress();
        m_unzipFolder.reset();
    }
    const ActionFilePtr entry = parser.getActionWithTaskPath(m_actionCopyToPath);
    // Falls back to the earlier entry when the second lookup finds nothing, so the pointer is not
    // null after a successful install.
    m_lastInstalledActionFile = entry ? entry : installed;
    const QString name = m_lastInstalledActionFile->actionName();
    m_lastInstalledMessage
        = (executable ? QStringLiteral("%1 Sucessfully Installed") : QStringLiteral("%1 Installed")).arg(name);
    if (!executable)
        AlertHelper::showAlertWithTitle(QStringLiteral("%1 could not be made executable").arg(name),
                                        QStringLiteral("The mode of its script %1 could not be set: %2.\n\nQuillbin "
                                                       "runs the action all the same.")
                                            .arg(installed->scriptPath(), modeError));
    // Cleared before the notification and before processNextPath, so that an observer or the next
    // path can start an install.
    m_isAlreadyInstallingAction = false;

    // A single install is not counted and shows no summary; whoever asked for it waits for the
    // notification.
    if (m_singleInstall) {
        NotificationCenter::defaultCenter().post(NotificationNames::kActionSingleInstallCompleted);
        return;
    }
    ++m_numActionFilesAdded;
    processNextPath();
}

bool ActionFilesController::isTooNewForApplication(const ActionFile& actionFile)
{
    const QString required = actionFile.minQuillbinVersion();
    const QString current = QStringLiteral(QUILLBIN_VERSION);
    // An action that states no minimum version is accepted without a comparison.
    if (required.isEmpty() || StringHelpers::compareVersion(required, current) != -1)
        return false;
    AlertHelper::Alert alert;
    alert.style = AlertHelper::Style::Critical;
    alert.title = QStringLiteral("%1 action requires a newer version of Quillbin").arg(actionFile.actionName());
    alert.message = QStringLiteral("This action requires a minimum of Quillbin version %1. You currently have version "
                                   "%2.\n\n%3")
                        .arg(required, current,
                             QStringLiteral("You can update to the latest version from the Updates tab in the "
                                            "Settings."));
    alert.buttons = {QStringLiteral("Updates Tab"), QStringLiteral("Cancel")};
    AlertHelper::open(alert, [](int pressed) {
        if (pressed == 0)
            EngineHooks::shared().settings.showSettingsWithViewIdentifier(kUpdatesPane);
    });
    return true;
}

bool ActionFilesController::placeCopy(const QString& path)
{
    // Installing the installed copy itself copies nothing.
    if (isSameItem(m_actionCopyToPath, path) || !pathExists(path))
        return true;
    QString error;
    QString leftoverError;
    // Two errors come back apart. The first belongs to a copy that failed and ends the install;
    // the second concerns an old item that could not be deleted, while the new one is in place, so
    // it is only logged.
    if (!ActionPlacement(m_copier).placeCopy(path, m_actionCopyToPath, &error, &leftoverError)) {
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error copying action from %1 to %2\n%3").arg(path, m_actionCopyToPath, error);
        showInstallFailure(QStringLiteral("\"%1\" could not be copied into your Actions folder: %2.\n\nAn action "
                                          "installed there before is unchanged.")
                               .arg(QFileInfo(m_actionCopyToPath).fileName(), error));
        return false;
    }
    if (!leftoverError.isEmpty())
        qCWarning(lcLibrary).noquote() << QStringLiteral("Error deleting destination script at path %1: %2")
                                              .arg(m_actionCopyToPath, leftoverError);
    return true;
}

bool ActionFilesController::setScriptPermissions(const QString& scriptPath, QString* error)
{
    // Opened without following a link, so only the script itself ever changes mode.
    const FileDescriptor fd(
        ::open(QFile::encodeName(scriptPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // fchmod works on the file that was opened, whatever the path names by then. O_NONBLOCK keeps
    // the open from waiting forever if the path is a pipe. When the open fails, fchmod is skipped
    // and errno still holds the reason from open.
    const bool ok = fd.isValid() && ::fchmod(fd.get(), kScriptMode) == 0;
    if (ok)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    qCWarning(lcLibrary).noquote()
        << QStringLiteral("Error setting file permissions on script %1: %2").arg(scriptPath, *error);
    return false;
}

void ActionFilesController::removeHeaderlessCopy(const QString& rewriteError)
{
    // Left in place, the copy would keep the header of the action it was made from, and so its name.
    const QFileInfo copy(m_actionCopyToPath);
    QString removeError;
    // isDir follows links, so the second test sends a link to a folder to the other branch, where
    // QFile::remove deletes just the link.
    if (copy.isDir() && !copy.isSymLink()) {
        if (!QDir(m_actionCopyToPath).removeRecursively())
            removeError = QStringLiteral("not every item of the folder could be removed");
    } else {
        QFile file(m_actionCopyToPath);
        if (!file.remove())
            removeError = file.errorString();
    }
    // The copy was already read into the cache and the grid, so both are renewed after the
    // removal.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    EngineHooks::shared().grid.prepareGrid();
    const QString outcome = removeError.isEmpty()
        ? QStringLiteral("Nothing was installed.")
        : QStringLiteral("The copy in your Actions folder could not be removed either (%1): delete it yourself.")
              .arg(removeError);
    if (!removeError.isEmpty())
        qCWarning(lcLibrary).noquote()
            << QStringLiteral("Error deleting action copy %1: %2").arg(m_actionCopyToPath, removeError);
    showInstallFailure(QStringLiteral("The header of \"%1\" could not be written: %2.\n\n%3")
                           .arg(copy.fileName(), rewriteError, outcome));
}

// Ends the current item after a failure or a cancel. In a batch it starts the next item before
// returning, which overwrites the members describing this one; callers therefore show their
// message first and return straight afterwards.
void ActionFilesController::abortActionInstall()
{
    // Has to come before processNextPath, whose install call is dropped while the flag is set.
    m_isAlreadyInstallingAction = false;
    ActionFileParser::sharedActionFileParser().setSkipDuplicatesCheck(false);
    // Tested before the next item sets it anew. Both steps also work when the install failed
    // before a window or folder was made.
    if (m_isZippedBundle) {
        closeUnzipProgress();
        m_unzipFolder.reset();
    }
    if (m_singleInstall)
        NotificationCenter::defaultCenter().post(NotificationNames::kActionSingleInstallAborted);
    else
        processNextPath();
}

// Reads the whole script, lets ActionHeaderRewriter build the new text and writes it back to the
// same path. Each failure is logged and returned in *error; showing it is left to the caller.
bool ActionFilesController::rewriteMetaData(const QString& metaData, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary).noquote() << QStringLiteral("Error reading file at %1 in %2\n%3")
                                              .arg(path, QLatin1String(kRewriteOperation), file.errorString());
        *error = file.errorString();
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString script = decoder.decode(file.readAll());
    file.close();
    // Decoding puts replacement characters where bytes are invalid, and writing those back would
    // damage the script, so such a file is refused untouched.
    if (decoder.hasError()) {
        qCWarning(lcLibrary).noquote() << QStringLiteral("Error reading file at %1 in %2\n%3")
                                              .arg(path, QLatin1String(kRewriteOperation),
                                                   QStringLiteral("The file is not UTF-8 text."));
        *error = QStringLiteral("the script is not UTF-8 text");
        return false;
    }
    const bool isPython = QFileInfo(path).suffix() == QLatin1String("py");
    const QString rewritten = ActionHeaderRewriter::rewrite(script, metaData, m_disableComments, isPython);

    // QSaveFile writes to a temporary file and replaces the script only in commit, so a failed or
    // short write leaves the old script complete.
    QSaveFile output(path);
    const QByteArray data = rewritten.toUtf8();
    if (output.open(QIODevice::WriteOnly) && output.write(data) == data.size() && output.commit())
        return true;
    qCWarning(lcLibrary).noquote() << QStringLiteral("Error writing action file %1 in %2\n%3")
                                          .arg(path, QLatin1String(kRewriteOperation), output.errorString());
    *error = output.errorString();
    return false;
}

void ActionFilesController::closeUnzipProgress()
{
    if (m_unzipProgress)
        m_unzipProgress->close();
    // Cleared by hand, because the closed window is deleted later and the QPointer would go on
    // naming it until then.
    m_unzipProgress = nullptr;
}

void ActionFilesController::showInstallFailure(const QString& message)
{
    AlertHelper::showCriticalAlertWithTitle(kInstallFailedTitle, message);
}
