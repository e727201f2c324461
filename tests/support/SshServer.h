#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A real OpenSSH server on 127.0.0.1 and a free port, for one test: its own configuration and
// ed25519 host key, SFTP only (internal-sftp, starting in remoteFolder(), umask 022), password
// and public-key logins for the test user that scripts/test creates ($QUILLBIN_SFTP_TEST_USER,
// $QUILLBIN_SFTP_TEST_PASSWORD), whose authorized key is authorizedKey(). An ssh-agent holding that
// key runs beside it. Both stop when the object goes.
class SshServer
{
public:
    // The lines come ahead of the server's own configuration, so they win where both set a keyword
    // (sshd keeps the first value it reads).
    explicit SshServer(QStringList firstConfigLines = {});
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    // Empty when the server runs; else why it cannot (the test is then skipped or failed).
    const QString& unavailableReason() const { return m_unavailableReason; }

    static QString user();
    static QString password();
    int port() const { return m_port; }
    // The folder a session starts in, owned by the test user.
    QString remoteFolder() const { return m_root.path() + "/remote"; }
    // Private keys (the public key beside each, ".pub"): one the server accepts, one it refuses.
    QString authorizedKey() const { return m_root.path() + "/client_authorized"; }
    QString refusedKey() const { return m_root.path() + "/client_refused"; }
    QString agentSocket() const { return m_root.path() + "/agent.sock"; }
    // An SFTP Upload action's option values that log in to this server as the test user with the
    // authorized key file.
    QVariantMap keyLoginOptions() const;
    // The host key's public line ("ssh-ed25519 AAAA...").
    QByteArray hostPublicKey() const;
    // A known_hosts line for this server with its own key or another one, hashed or plain.
    QByteArray knownHostsLine(bool ownKey, bool hashed) const;
    // "SHA256:..." of the host key, as ssh-keygen prints it.
    QString hostFingerprint() const;
    // Empties the agent, so it has no key to offer.
    bool removeAgentKeys() const;
    // Everything the server logged so far.
    QByteArray log() const;
    // A file below remoteFolder() that belongs to the test user.
    bool writeRemoteFile(const QString& relativePath, const QByteArray& content) const;
    // Makes a folder below remoteFolder() (or that folder itself, for an empty path) that belongs to
    // the test user.
    QString makeRemoteFolder(const QString& relativePath, int permissions = 0755) const;

private:
    QString logFile() const { return m_root.path() + "/sshd.log"; }
    // Empty once running, else why not.
    QString start();
    QString makeKey(const QString& path) const;
    bool waitUntilListening(const QProcess& server) const;

    const QStringList m_firstConfigLines;
    QTemporaryDir m_root;
    int m_port = 0;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_agent;
    QString m_unavailableReason;
};
