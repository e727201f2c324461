#pragma once

#include "builtin_actions/sftp/SFTPError.h"
#include "builtin_actions/sftp/SFTPFile.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <memory>

class BuiltInAction;
class SFTPSession;
class SSHSession;

// One upload, from the drop to its report, on the run's work thread: the optional zip step, the
// connection, the remote folders, then the files one at a time over the one connection. The
// cancel flag is checked after the zip step, after each remote folder, in every progress report,
// before each file, in error handling and before the report; a cancelled run reports nothing.
class SFTPUploadRun
{
public:
    // The action is the SFTP Upload action whose drop this is; the run reports through it.
    SFTPUploadRun(BuiltInAction& action,
                  const QVariantMap& variables,
                  const QList<QUrl>& droppedURLs,
                  const std::atomic_bool& cancelled);
    ~SFTPUploadRun();

    void run();

private:
    enum class Outcome { Succeeded, ZipFailed, UploadFailed };

    // Plans the archive alone; false when it could not be made (an alert may have said why).
    bool zipDroppedItems();
    // False when the folder stage stopped at a folder, after its alert.
    bool createFolders();
    void reportProgress(const SFTPFile& file, int percent);
    void failWithError(const SFTPError& error);
    void showUploadErrorLater(const SFTPError& error);
    // An alert about the failure that ends the run, whose message is the run's reason.
    void alertFailureLater(const QString& title, const QString& message);
    void closeConnection();
    void removeTemporaryZipFolder();
    void end(Outcome outcome);

    BuiltInAction& m_action;
    const QVariantMap m_variables;
    const QList<QUrl> m_droppedURLs;
    const std::atomic_bool& m_cancelled;
    const bool m_zips;

    QString m_remoteFolder;
    QList<SFTPFile> m_plan;
    QString m_archivePath;
    std::unique_ptr<SSHSession> m_sshSession;
    std::unique_ptr<SFTPSession> m_sftpSession;
    qint64 m_totalSize = 0;
    float m_completedBytes = 0;
    float m_currentBytes = 0;
    QString m_failureReason;
};
