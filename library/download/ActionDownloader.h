#pragma once

#include "library/progress/DownloadProgressWindowController.h"
#include "library/server/ActionServerDownload.h"
#include "platform/core/SharedInstance.h"
#include "platform/os/HttpResponse.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Fetches add-on actions from the action server and hands each archive to the installer: one action
// by name (the "quillbin://" address, the catalogue's Install button), or an update run over several,
// each installed before the next is fetched. Archives are streamed into a file of the action's own
// name in a new private temporary folder, so the installer's window names the action, over HTTPS
// with certificates always checked; the folder goes when the action's install has ended, whatever
// the outcome. Main thread only.
//
// One request at a time: a download asked for while another download or an update run is under
// way waits its turn, in the order asked, so that every action the user agreed to arrives or fails
// with its reason, and no request takes over the state of another. A failure during an update run
// ends the run there; the actions installed before it stay installed, and the user is told which.
class ActionDownloader : public QObject, public SharedInstance<ActionDownloader>
{
    Q_OBJECT
public:
    static ActionDownloader& sharedActionDownloader() { return shared(); }

    ActionDownloader();
    ~ActionDownloader() override;

    // Downloads and installs the action of that name, after those asked for before it; the
    // installer's alert ends it.
    void downloadAction(const QString& name);
    // Downloads and installs the named actions one after another, ending with one alert for all;
    // ignored while busy (the update check refuses it with a reason before). afterSingleUpdate, when
    // given, runs once the one action of a run is installed: its configuration window reopens.
    void updateActions(const QStringList& names, std::function<void()> afterSingleUpdate = {});

    // The progress window's Cancel: ends the request and the run without an alert; downloads waiting
    // their turn go on.
    Q_INVOKABLE void cancel();

    // Whether a download or an update run is under way.
    bool isBusy() const { return m_isCurrentlyDoingTask || m_isUpdatingActions; }
    // The names waiting for the download under way, in turn.
    const QStringList& waitingNames() const { return m_waitingNames; }
    DownloadProgressWindowController* downloadProgress() const { return m_download.progress(); }

private:
    void beginProgress();
    void startDownload();
    void downloadFinished(const QUrl& url, const HttpResponse& response);
    void installUpdate(const QString& path);
    void actionUpdateInstallCompleted();
    void actionUpdateInstallAborted();
    void install(const QString& path);
    void fail(const QString& reason, bool askForSupport = true);
    void showRunStopped(const QString& failure);
    void endRun();
    void startNextWaiting();
    QString currentName() const;

    ActionServerDownload m_download;
    bool m_isUpdatingActions = false;
    std::function<void()> m_afterSingleUpdate;
    bool m_isCurrentlyDoingTask = false;
    // Between handing an archive to the installer and its notice: the installer also posts it for
    // the installs of others, such as the Develop Action dialog's.
    bool m_isWaitingForInstall = false;
    // Cancel was pressed while the installer had the archive: the run ends with the install.
    bool m_isCancellingInstall = false;
    QString m_actionNameToDownload;
    QStringList m_waitingNames;
    QStringList m_actionNamesToUpdate;
    qint64 m_numActionsBeingUpdated = 0;
    qint64 m_currentlyUpdatingActionIndex = 0;
};
