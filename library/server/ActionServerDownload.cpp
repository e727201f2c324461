/*
 * Runs a download inside a work folder and keeps the progress window that goes with it. The
 * downloaded file outlives the completion call, until removeFolder(), cancel(), the next start()
 * or destruction. The window is managed separately: start() neither opens nor closes it.
 */
#include "ActionServerDownload.h"

#include "library/temporary/TemporaryWorkFolder.h"

#include <QLabel>

ActionServerDownload::ActionServerDownload(QObject* owner, Limits limits)
    : m_owner(owner)
    , m_limits(limits)
{
}

ActionServerDownload::~ActionServerDownload()
{
    cancel();
}

bool ActionServerDownload::start(const QUrl& url,
                                 const QString& fileName,
                                 HttpClient::Progress progress,
                                 std::function<void(const HttpResponse&)> completion,
                                 QString* folderError)
{
    // The assignment destroys the previous folder even when making the new one failed.
    m_folder = TemporaryWorkFolder::create(folderError);
    if (!m_folder)
        return false;
    HttpRequestOptions options;
    options.timeout = std::chrono::seconds(30);
    options.maxBodySize = m_limits.largestSize;
    options.deadline = m_limits.deadline;
    options.certificates = HttpRequestOptions::Certificates::NeverIgnoreErrors;
    // The serial is raised while the callback is built: request 5 keeps 5, a cancel() makes the
    // member 6, and the late report no longer matches.
    m_operation = HttpClient::shared().download(
        url, m_folder->path(), fileName, m_owner, std::move(progress),
        [this, request = ++m_requestSerial, completion = std::move(completion)](const HttpResponse& response) {
            // A cancelled request reports after the next one may have started.
            if (request != m_requestSerial)
                return;
            // Cleared before the completion runs, so that a start() made inside it keeps its own
            // operation.
            m_operation = nullptr;
            completion(response);
        },
        options);
    return true;
}

void ActionServerDownload::cancel()
{
    // Raised first, so a report made during the operation's cancel() is already out of date.
    ++m_requestSerial;
    if (m_operation)
        m_operation->cancel();
    m_operation = nullptr;
    removeFolder();
    closeProgress();
}

void ActionServerDownload::removeFolder()
{
    m_folder.reset();
}

void ActionServerDownload::openProgress(const QString& label, bool quiet)
{
    closeProgress();
    m_progress = new DownloadProgressWindowController;
    // The window has no parent, so closing it is what frees it.
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setDeterminate(false);
    m_progress->setDelegate(m_owner);
    m_progress->progressLabel()->setText(label);
    if (!quiet)
        m_progress->showProgressWindow();
}

void ActionServerDownload::continueProgress(const QString& label)
{
    if (!m_progress) {
        openProgress(label);
        return;
    }
    m_progress->progressLabel()->setText(label);
    m_progress->showProgressWindow();
}

void ActionServerDownload::closeProgress()
{
    if (m_progress) {
        m_progress->setDelegate(nullptr);
        m_progress->close();
    }
    // Deletion on close happens later in the event loop, so the pointer is cleared by hand;
    // otherwise continueProgress() could reuse a closed window.
    m_progress = nullptr;
}
