/*
 * Carries one upload through its stages: run() fills m_plan, either from the dropped items or from
 * the archive zipDroppedItems() writes, then connects, lets createFolders() make the planned
 * folders and writes the files in plan order. Once the zip step is past, each way out leads
 * through end(), which closes the connection, removes the temporary archive and reports to the
 * action unless the run was cancelled. Alerts go out where a failure is found, and the first one's
 * text is kept in m_failureReason for the final report.
 */
#include "SFTPUploadRun.h"

#include "builtin_actions/sftp/SFTPConnector.h"
#include "builtin_actions/sftp/SFTPMainThread.h"
#include "builtin_actions/sftp/SFTPSession.h"
#include "builtin_actions/sftp/SFTPUploadPlan.h"
#include "builtin_actions/sftp/SSHSession.h"
#include "engine/builtin/BuiltInAction.h"
#include "library/zip/ZipArchiveWriter.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/Sounds.h"
#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Serves both as an alert title and as the text of the finish notification.
const QString kUploadFailed = QStringLiteral("Upload Failed");
const QString kCheckPermissions
    = QStringLiteral("\n\nCheck your remote path setting is correct and ensure you have permissions to read/write to "
                     "this path.");

} // namespace

// The action and the cancel flag are held by reference and must outlive the run; the variables and
// URLs are copied. The modifier is read once here, so that planning and cleanup agree on whether
// the run zips.
SFTPUploadRun::SFTPUploadRun(BuiltInAction& action,
                             const QVariantMap& variables,
                             const QList<QUrl>& droppedURLs,
                             const std::atomic_bool& cancelled)
    : m_action(action)
    , m_variables(variables)
    , m_droppedURLs(droppedURLs)
    , m_cancelled(cancelled)
    , m_zips(action.keyModifier() == QLatin1String("Option"))
{
}

// Defined here because the header only forward-declares SSHSession and SFTPSession, and unique_ptr
// needs their full types to delete them.
SFTPUploadRun::~SFTPUploadRun() = default;

// One object serves one run: m_plan is appended to and m_completedBytes is not reset, so a second
// call would start from the first one's leftovers.
void SFTPUploadRun::run()
{
    m_remoteFolder = SFTPUploadPlan::remoteFolder(m_variables);
    bool zipFailed = false;
    if (m_zips) {
        zipFailed = !zipDroppedItems();
        if (m_cancelled) {
            // Nothing is connected yet, so the archive's folder is all there is to clean up.
            removeTemporaryZipFolder();
            return;
        }
    } else {
        for (const QUrl& url : m_droppedURLs)
            m_plan += SFTPUploadPlan::planEntries(url.toLocalFile());
    }
    m_action.beginProgress(QStringLiteral("Starting transfer..."));
    m_action.setIndeterminate(true);
    if (zipFailed)
        return end(Outcome::ZipFailed);

    SFTPConnector connector;
    connector.setCancelFlag(&m_cancelled);
    SFTPError error;
    m_sshSession = connector.connect(m_variables, &error);
    if (m_sshSession)
        m_sftpSession = SFTPSession::open(*m_sshSession, &error);
    // Both steps above fill the same error, so this one test covers a failed connection as well as
    // a failed start of SFTP on it.
    if (!m_sftpSession)
        return failWithError(error);

    const bool foldersCreated = createFolders();
    // end() returns before reporting once the flag is set, so the outcome given here is not shown.
    if (m_cancelled)
        return end(Outcome::UploadFailed);
    m_action.setIndeterminate(false);
    m_action.beginProgress(
        QStringLiteral("Uploading %1...")
            .arg(m_plan.size() == 1 ? QFileInfo(m_plan.first().localPath).fileName() : QStringLiteral("files")));
    for (const SFTPFile& entry : std::as_const(m_plan))
        m_totalSize += entry.size;
    // createFolders() has already raised its alert, so only the closing report is left.
    if (!foldersCreated)
        return end(Outcome::UploadFailed);

    for (const SFTPFile& file : std::as_const(m_plan)) {
        if (file.isDirectory)
            continue;
        if (m_cancelled)
            break;
        // If a write makes no progress report, the previous file's bytes would be added a second
        // time without this reset.
        m_currentBytes = 0;
        const std::optional<SFTPError> failure
            = m_sftpSession->writeFile(file.localPath, m_remoteFolder + file.remotePath,
                                       [this, &file](int percent) { reportProgress(file, percent); });
        // The first failure ends the run; nothing here removes the files already written to the
        // server.
        if (failure)
            return failWithError(*failure);
        m_completedBytes += m_currentBytes;
    }
    // A loop left by cancelling arrives here too; end() checks the flag before it reports success.
    end(Outcome::Succeeded);
}

bool SFTPUploadRun::zipDroppedItems()
{
    m_action.beginProgress(QStringLiteral("Zipping..."));
    m_action.setIndeterminate(true);
    QStringList paths;
    bool anyFolder = false;
    for (const QUrl& url : m_droppedURLs) {
        paths.append(url.toLocalFile());
        anyFolder = anyFolder || QFileInfo(paths.last()).isDir();
    }
    // Private to the user, and never one that existed before, so nobody can slip a file in.
    const QString folder = DirectoryLocations::uniqueTemporaryDirectory();
    if (folder.isEmpty()) {
        alertFailureLater(QStringLiteral("Zip Failed"),
                          QStringLiteral("Failed to create zip temporary directory in ") + QDir::tempPath());
        // m_archivePath is still empty, so the later cleanup finds nothing to remove.
        return false;
    }
    // Set before the checks below, since removeTemporaryZipFolder() finds the folder through this
    // path even when no archive gets written.
    m_archivePath = folder + QLatin1Char('/') + SFTPUploadPlan::archiveName(paths);
    // One file, one folder or several files pass; two folders, or a folder together with a file,
    // are refused.
    if (paths.size() > 1 && anyFolder) {
        alertFailureLater(
            QStringLiteral("SFTP Usage"),
            QStringLiteral("You can only drop multiple files or a folder which will be zipped and uploaded.\n\nYou "
                           "cannot currently drop multiple folders or a mix of files/folders when zipping."));
        return false;
    }
    bool written = false;
    if (paths.size() == 1) {
        m_action.beginProgress(QStringLiteral("Zipping %1...").arg(QFileInfo(paths.first()).fileName()));
        written = anyFolder ? ZipArchiveWriter::createArchiveWithContentsOfFolder(m_archivePath, paths.first())
                            : ZipArchiveWriter::createArchiveWithFiles(m_archivePath, paths);
    } else {
        m_action.beginProgress(QStringLiteral("Zipping files..."));
        written = ZipArchiveWriter::createArchiveWithFiles(m_archivePath, paths);
    }
    // The archive is planned as if it had been dropped itself, so its remote path is its bare
    // name, such as photos.zip.
    if (written)
        m_plan = SFTPUploadPlan::planEntries(m_archivePath);
    // No alert is raised here for a failed write, so m_failureReason stays empty and the finish
    // notification carries the news.
    return written;
}

// Follows the plan's order, in which a folder comes before its subfolders, so a parent has been
// dealt with by the time it is listed for its children. Only planned folders are made;
// m_remoteFolder itself is not created here.
bool SFTPUploadRun::createFolders()
{
    const bool anyFolder
        = std::any_of(m_plan.cbegin(), m_plan.cend(), [](const SFTPFile& entry) { return entry.isDirectory; });
    if (anyFolder) {
        m_action.setIndeterminate(true);
        m_action.beginProgress(QStringLiteral("Creating directories..."));
    }
    for (const SFTPFile& entry : std::as_const(m_plan)) {
        if (!entry.isDirectory)
            continue;
        const QString path = m_remoteFolder + entry.remotePath;
        // The path www/photos/a splits into parent www/photos and name a; photos, having no slash,
        // gives an empty parent and the name photos.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString parent = slash < 0 ? QString() : path.left(slash);
        const QString name = path.mid(slash + 1);
        SFTPError error;
        const std::optional<QStringList> names = m_sftpSession->listFolder(parent, &error);
        if (!names) {
            alertFailureLater(kUploadFailed,
                              QStringLiteral("Failed to check path on remote at \"%1\"").arg(path) + kCheckPermissions);
            return false;
        }
        // A name already on the server is left alone, so dropping the same folder again does not
        // fail on creating it.
        if (!names->contains(name)) {
            m_action.beginProgress(QStringLiteral("Creating directory '%1'...").arg(name));
            // A result that tests true is the failure case.
            if (m_sftpSession->makeFolder(path)) {
                alertFailureLater(
                    QStringLiteral("Create Directory Failed"),
                    QStringLiteral("Failed to create remote directory at path \"%1\"\n\nCheck your remote path and "
                                   "ensure you have permissions to write to this path.")
                        .arg(path));
                return false;
            }
        }
        // Stops without an alert; run() looks at the flag before it looks at the result.
        if (m_cancelled)
            return false;
    }
    return true;
}

void SFTPUploadRun::reportProgress(const SFTPFile& file, int percent)
{
    m_action.beginProgress(QStringLiteral("Uploading %1...").arg(QFileInfo(file.localPath).fileName()));
    // The write goes on to the file's end; the run stops before the next one.
    if (m_cancelled)
        return;
    // With files of 4096 and 12288 bytes, the first done and the second at 50 percent, the sum
    // below is (6144 + 4096) / 16384, shown as 62.
    m_currentBytes = float(percent) / 100.0f * float(file.size);
    // With no sizes known, the file's own share stands for the whole.
    const int overall
        = m_totalSize > 0 ? int((m_currentBytes + m_completedBytes) / float(m_totalSize) * 100.0f) : percent;
    m_action.setProgress(std::clamp(overall, 0, 100));
    BuiltInAction::advanceStatusItemAnimation();
}

void SFTPUploadRun::failWithError(const SFTPError& error)
{
    // An error that arrives after cancelling is dropped without an alert; end() still cleans up.
    if (!m_cancelled)
        showUploadErrorLater(error);
    end(Outcome::UploadFailed);
}

// The refusal is recognised by the exact wording of the error, so the text compared here must stay
// equal to the one set at its source; otherwise the general description is shown.
void SFTPUploadRun::showUploadErrorLater(const SFTPError& error)
{
    // The server refused to create a file: the folder, not the file, is what the user can fix.
    if (error.kind() == SFTPError::kGenericError && error.message() == QLatin1String("Failed opening remote file"))
        alertFailureLater(kUploadFailed,
                          QStringLiteral("Failed to create file on remote at '%1'").arg(m_remoteFolder)
                              + kCheckPermissions);
    else
        alertFailureLater(kUploadFailed, error.description());
}

void SFTPUploadRun::alertFailureLater(const QString& title, const QString& message)
{
    // The first alert says why the run stopped; a waiting qb prints the same words.
    if (m_failureReason.isEmpty())
        m_failureReason = message;
    SFTPMainThread::showCriticalAlertLater(title, message);
}

void SFTPUploadRun::closeConnection()
{
    // The SFTP session was opened on the SSH session, so it has to go first.
    m_sftpSession.reset();
    m_sshSession.reset();
}

void SFTPUploadRun::removeTemporaryZipFolder()
{
    // No temporary folder was made. QDir takes an empty path as the current directory, which the
    // recursive removal below would then delete.
    if (m_archivePath.isEmpty())
        return;
    const QString folder = QFileInfo(m_archivePath).path();
    if (!QDir(folder).removeRecursively())
        qCWarning(lcBuiltinActions).noquote()
            << QStringLiteral("Failed to remove temporary zip directory in SFTPUpload action: %1").arg(folder);
}

void SFTPUploadRun::end(Outcome outcome)
{
    // Cleanup comes before the cancel check, so a cancelled run does it as well.
    closeConnection();
    if (m_zips)
        removeTemporaryZipFolder();
    if (m_cancelled)
        return;
    // The posted lambdas hold this pointer, which keeps the action alive until they have run.
    const BuiltInActionPtr action = m_action.shared_from_this();
    if (outcome != Outcome::Succeeded) {
        m_action.completeTask(false);
        const QString text = outcome == Outcome::ZipFailed ? QStringLiteral("Zip Failed") : kUploadFailed;
        SFTPMainThread::post([action, text, reason = m_failureReason] {
            action->builtInActionTaskBridge().setFailureReasonShownInAlert(reason);
            action->builtInActionTaskBridge().sendFinishNotification(text, false);
        });
        m_action.finishAction();
        return;
    }
    QString message = QStringLiteral("Upload Complete");
    // One entry means a single file, the archive, or a folder with nothing planned below it; a
    // folder with planned contents has several entries and gets no address.
    if (m_plan.size() == 1) {
        const QString localPath = m_plan.first().localPath;
        if (const std::optional<QString> url = SFTPUploadPlan::resultURL(m_variables, localPath)) {
            m_action.outputResult(BuiltInAction::OutputType::url, *url, QFileInfo(localPath).fileName());
            message = QStringLiteral("URL is now on clipboard");
        }
    }
    m_action.completeTask(true);
    SFTPMainThread::post([action, message] {
        action->builtInActionTaskBridge().sendFinishNotification(message, true);
        if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PlaySounds")))
            Sounds::shared().playSound(QStringLiteral("TaskFinished"));
    });
    m_action.finishAction();
}
