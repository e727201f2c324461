#pragma once

#include "engine/catalogue/ActionConfigType.h"
#include "engine/catalogue/ActionFile.h"
#include "library/progress/DownloadProgressWindowController.h"
#include "library/server/ActionServerDownload.h"
#include "platform/core/SharedInstance.h"
#include "platform/os/HttpResponse.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class GridAction;

// Finds out whether the action server has newer versions of the user's installed actions, from its
// versions list ("versions.txt"), and offers to install them through the downloader's update run.
// A check runs only when asked: for all actions (the installed-actions pane, the catalogue), for
// one action from its configuration window, or quietly for a user's action that just failed, which
// shows nothing unless an update is found. One check at a time: one asked for while another runs is
// refused with a reason (the quiet one silently), so it never takes over the state of the first.
// Main thread only.
class ActionUpdatesController : public QObject, public SharedInstance<ActionUpdatesController>
{
    Q_OBJECT
public:
    // One line of the versions list: tab-separated name, version, unique identifier, checksum and
    // description; further fields are ignored.
    struct ManifestLine
    {
        QString name;
        QString version;
        QString uniqueID;
        QString md5;
        QString description;
    };

    static ActionUpdatesController& sharedActionUpdatesController() { return shared(); }

    ActionUpdatesController();
    ~ActionUpdatesController() override;

    // Checks every installed action, telling the user what it found.
    void checkForActionUpdates();
    // Checks the one action; in console-error mode nothing is shown unless an update is found.
    void checkForUpdatesForActionFile(const ActionFilePtr& actionFile, bool toResolveConsoleError);
    // Checks the action of a configuration window (adding it, or editing the grid action given), which
    // is reopened once the action's update is installed.
    void checkForUpdatesFromConfigWindow(const ActionFilePtr& actionFile,
                                         const std::shared_ptr<GridAction>& gridAction,
                                         ActionConfigType configType);

    // The progress window's Cancel: ends the check without an alert.
    Q_INVOKABLE void cancel();

    bool isCheckInProgress() const { return m_updateCheckInProgress; }
    DownloadProgressWindowController* downloadProgress() const { return m_download.progress(); }

    // The lines of a versions list; lines with fewer than five fields have no reading and are skipped.
    static QList<ManifestLine> parseManifest(const QString& text);
    // Whether the offered version is newer than the installed one, compared component by component
    // by the integer value of their leading digits, a missing component counting as 0: 1.2.1 is newer
    // than 1.2, and 1.10 than 1.9.
    static bool isNewerVersion(const QString& offered, const QString& installed);

private:
    bool refuseWhileChecking();
    void startCheck(const ActionFilePtr& actionFile, bool toResolveConsoleError);
    // Closes the open configuration windows and opens the one that asked for the check again.
    static void
    reopenConfig(ActionConfigType configType, const std::shared_ptr<GridAction>& gridAction, const QString& actionName);
    void actualCheckForActionUpdates();
    void manifestDownloaded(const QUrl& url, const HttpResponse& response);
    void processManifestFile(const QString& path);
    void showFailure(const QString& reason, bool askForSupport = true);
    void finishCheck();

    // Its folder holds the versions list until it has been read.
    ActionServerDownload m_download;
    QString m_actionNameToCheckForUpdates;
    bool m_updateCheckInProgress = false;
    bool m_toResolveConsoleError = false;
    // The window to reopen after a single update; none for checks not started from one.
    std::optional<ActionConfigType> m_configType;
    std::shared_ptr<GridAction> m_gridAction;
    QString m_actionName;
};
