#pragma once

#include "engine/catalogue/ActionFile.h"
#include "library/install/ActionPlacement.h"
#include "library/progress/DownloadProgressWindowController.h"
#include "library/zip/ZipArchive.h"
#include "platform/core/SharedInstance.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <memory>

class TemporaryWorkFolder;

// Installs script actions into the user's Actions folder: bundle folders, zipped bundles (unpacked
// on a worker thread) and single ".quillbin" scripts. One item at a time; requests that arrive
// meanwhile are dropped. Everything but the unpacking runs on the main thread.
//
// Every failure ends the item (and frees the installer for the next request); an action already
// installed at the same place stays whole until its replacement is completely copied.
class ActionFilesController : public QObject, public SharedInstance<ActionFilesController>
{
    Q_OBJECT
public:
    static ActionFilesController& sharedActionFilesController() { return shared(); }

    ActionFilesController();
    ~ActionFilesController() override;

    // Queues the bundles (folders or zipped) and single scripts among the files and installs them in turn.
    void addActionBundlesOrScripts(const QList<QUrl>& urls);
    void processNextPath();
    void showSingleActionInstallSucccessAlert();
    // Installs one item; an empty header leaves the script's header as it is, an empty name keeps the item's.
    // disableComments drops the template's explanatory comments from the rewritten header.
    // A single install ends by posting "QBActionSingleInstallCompleted", or "QBActionSingleInstallAborted"
    // when it fails.
    void addActionBundleOrScriptWithPath(const QString& path,
                                         bool singleInstall,
                                         const QString& rewrittenMetaData = {},
                                         const QString& newName = {},
                                         bool disableComments = false);
    // The unpack progress window's Cancel.
    Q_INVOKABLE void cancel();
    void finishInstallingBundleOrScript(const QString& path);
    void abortActionInstall();
    // False, with why in *error, when the script could not be read or written.
    bool rewriteMetaData(const QString& metaData, const QString& path, QString* error);

    bool isAlreadyInstallingAction() const { return m_isAlreadyInstallingAction; }
    quint64 numActionFilesAdded() const { return m_numActionFilesAdded; }
    const ActionFilePtr& lastInstalledActionFile() const { return m_lastInstalledActionFile; }
    DownloadProgressWindowController* unzipProgress() const { return m_unzipProgress; }

    // Tests replace the copier to make a copy fail.
    void setCopier(ActionPlacement::Copier copier) { m_copier = std::move(copier); }

private:
    void unzipPath(const QString& path);
    void unzipFinished(const QString& path, ZipArchive::Outcome outcome, const QString& error);
    void showUnzipProgress(int percent);
    void closeUnzipProgress();
    bool isTooNewForApplication(const ActionFile& actionFile);
    bool placeCopy(const QString& path);
    bool setScriptPermissions(const QString& scriptPath, QString* error);
    // After a failed header rewrite: removes the copy just placed and says why nothing was installed.
    void removeHeaderlessCopy(const QString& rewriteError);
    void showInstallFailure(const QString& message);

    bool m_isAlreadyInstallingAction = false;
    bool m_isZippedBundle = false;
    bool m_singleInstall = false;
    bool m_installCancelled = false;
    bool m_disableComments = false;
    QStringList m_paths;
    qint64 m_currentPathIndex = 0;
    quint64 m_numActionFilesAdded = 0;
    QString m_rewrittenMetaData;
    QString m_actionCopyToPath;
    QString m_lastInstalledMessage;
    ActionFilePtr m_lastInstalledActionFile;
    QPointer<DownloadProgressWindowController> m_unzipProgress;

    std::unique_ptr<TemporaryWorkFolder> m_unzipFolder;
    std::shared_ptr<std::atomic_bool> m_unzipCancelled;
    QThreadPool m_unzipPool;
    ActionPlacement::Copier m_copier;
};
