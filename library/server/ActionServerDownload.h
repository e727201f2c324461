#pragma once

#include "library/progress/DownloadProgressWindowController.h"
#include "platform/os/HttpClient.h"
#include "platform/os/HttpOperation.h"
#include "platform/os/HttpResponse.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class TemporaryWorkFolder;

// One file at a time fetched from the action server into a private temporary folder of its own,
// under a progress window whose Cancel goes to the owner. What comes down decides which code the
// user runs, so certificates are always checked, and a size cap (and, when given, a deadline) keeps a
// server that sends without end from filling the disk or holding the request forever. Only the
// request under way reports: a cancelled one never does, even when it ends after the next has
// started. Main thread only.
class ActionServerDownload
{
public:
    struct Limits
    {
        qint64 largestSize = 0;
        std::optional<std::chrono::milliseconds> deadline;
    };

    // The owner receives the progress window's cancel() and is the context of every request.
    ActionServerDownload(QObject* owner, Limits limits);
    ~ActionServerDownload();
    ActionServerDownload(const ActionServerDownload&) = delete;
    ActionServerDownload& operator=(const ActionServerDownload&) = delete;

    // Streams url into fileName in a new work folder, replacing the folder before; false, with why in
    // *folderError, when no folder could be made.
    bool start(const QUrl& url,
               const QString& fileName,
               HttpClient::Progress progress,
               std::function<void(const HttpResponse&)> completion,
               QString* folderError);
    // Ends the request under way without a report, removes its folder and closes the window.
    void cancel();
    // Removes the work folder with what was downloaded into it.
    void removeFolder();

    // A new indeterminate window in place of any before, labelled, and shown unless quiet.
    void openProgress(const QString& label, bool quiet = false);
    // Relabels the open window and shows it; opens one when none is.
    void continueProgress(const QString& label);
    void closeProgress();
    DownloadProgressWindowController* progress() const { return m_progress; }

private:
    QObject* m_owner;
    Limits m_limits;
    QPointer<DownloadProgressWindowController> m_progress;
    QPointer<HttpOperation> m_operation;
    std::unique_ptr<TemporaryWorkFolder> m_folder;
    quint64 m_requestSerial = 0;
};
