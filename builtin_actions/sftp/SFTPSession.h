#pragma once

#include "builtin_actions/sftp/SFTPError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct _LIBSSH2_SFTP;
class SSHSession;

// The SFTP channel of an SSH session, which must outlive it. Blocking, like the session.
class SFTPSession
{
public:
    // Whole percentages of the file written so far, rising, each at most once.
    using Progress = std::function<void(int percent)>;

    // Opens the channel over the session; nothing, with *error set, when the server refuses it.
    static std::unique_ptr<SFTPSession> open(SSHSession& session, SFTPError* error);
    SFTPSession(SSHSession& session, _LIBSSH2_SFTP* sftp);
    ~SFTPSession();
    SFTPSession(const SFTPSession&) = delete;
    SFTPSession& operator=(const SFTPSession&) = delete;

    // The names in the remote folder, "." and ".." included; an empty path is the folder the session
    // started in. A folder that cannot be opened fails with a generic error and libssh2's message.
    std::optional<QStringList> listFolder(const QString& path, SFTPError* error);
    // With permissions 0755.
    std::optional<SFTPError> makeFolder(const QString& path);
    // Writes the local file's content over the remote path (0644 when created) in pieces of 256 KiB.
    // The remote file is truncated first, so a shorter upload leaves none of an older file's tail.
    std::optional<SFTPError> writeFile(const QString& localPath, const QString& remotePath, const Progress& progress);

private:
    // The failure of opening a remote file or folder: always the generic kind.
    SFTPError openFailure(const char* fallbackMessage) const;

    SSHSession& m_session;
    _LIBSSH2_SFTP* m_sftp;
};
