#pragma once

#include "engine/builtin/BuiltInAction.h"

#include <QList>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

// Uploads the files and folders dropped on its grid item into a folder of an SFTP server (zipped
// into one archive first when the drop was made with Alt), and copies the address of a single
// uploaded item under the item's root URL. Its options pane's Test Connection logs in without
// uploading. Every run works on a thread of its own, so runs of different drops go side by side.
class SFTPUpload : public BuiltInAction
{
public:
    void handleDraggedURLs(const QList<QUrl>& urls) override;
    void testConnection(const QVariantMap& variables) override;
    // Stops the run at its next checkpoint: a file being written is written to its end, nothing
    // further is started, and the run reports nothing more. The action finishes at once.
    void cancel() override;

    // Work threads not yet ended, cancelled ones included; the application has nothing to wait
    // for, but a test must not remove the folders a run still uses.
    static int runningWorkThreads();

private:
    using Work = std::function<void(SFTPUpload& action, const std::atomic_bool& cancelled)>;

    // A new thread that holds the action only once it has started; a run cancelled before that
    // never starts.
    void startWorkItem(Work work);
    void runTestConnection(const QVariantMap& variables, const std::atomic_bool& cancelled);

    // The current run's cancel flag; set and read on the main thread, shared with its thread.
    std::shared_ptr<std::atomic_bool> m_workItem;
};
