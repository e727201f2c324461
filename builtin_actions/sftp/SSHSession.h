#pragma once

#include "builtin_actions/sftp/SFTPError.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

struct _LIBSSH2_SESSION;

// One SSH connection: a TCP socket and a libssh2 session over it in blocking mode. Every operation
// blocks its thread until done, bounded by a time-out, so it runs only on a run's work thread, one
// call at a time. The connection closes when the object goes.
class SSHSession
{
public:
    // The server's key as the handshake presented it.
    struct HostKey
    {
        int type = 0; // LIBSSH2_HOSTKEY_TYPE_*
        QByteArray key; // the raw key blob
    };

    // Connects and performs the handshake; the host key is not checked here (see KnownHosts).
    static std::unique_ptr<SSHSession>
    open(const QString& host, int port, const std::atomic_bool* cancelled, SFTPError* error);
    ~SSHSession();
    SSHSession(const SSHSession&) = delete;
    SSHSession& operator=(const SSHSession&) = delete;

    HostKey hostKey() const;

    std::optional<SFTPError> authenticateWithPassword(const QString& user, const QString& password);
    // An empty public key path lets libssh2 derive the public key from the private one.
    std::optional<SFTPError> authenticateWithKeyFiles(const QString& user,
                                                      const QString& privateKeyPath,
                                                      const QString& publicKeyPath,
                                                      const QString& passphrase);
    // Offers the identities of the agent at $SSH_AUTH_SOCK one by one, in its order.
    std::optional<SFTPError> authenticateWithAgent(const QString& user);

    _LIBSSH2_SESSION* handle() const { return m_session; }
    // The session's last error with the given code's kind, or with the code libssh2 recorded.
    SFTPError lastError(std::optional<int> code = std::nullopt) const;

private:
    SSHSession(int socket, _LIBSSH2_SESSION* session);

    int m_socket;
    _LIBSSH2_SESSION* m_session;
};
