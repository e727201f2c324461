#pragma once

#include "builtin_actions/sftp/SFTPError.h"
#include "builtin_actions/sftp/SSHSession.h"

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Turns an action's option values ("server", "port", "username", "password", "path",
// "path_secondary") into an authenticated SSH session. The server's key is checked first: a key
// that differs from a known one always fails before any secret is sent; an unknown key is taken
// only when `trustUnknownHost` (a connection test asking the user) says so.
class SFTPConnector
{
public:
    // The fingerprint text is what the user is shown; true trusts the key from now on.
    using TrustUnknownHost = std::function<bool(const QString& host, int port, const QString& keyDescription)>;

    static constexpr int kDefaultPort = 22;

    // "port" read as a signed 32-bit decimal ("+" or "-" allowed, nothing else); 22 when it is missing,
    // not text or does not parse. A value outside 1 to 65535 is kept, and the connection then fails.
    static int portFromVariables(const QVariantMap& variables);
    // The (private, public) key files to try in turn: the options' pair when both are set (a leading
    // "~" is the home folder), else the home folder's id_ed25519, id_ecdsa and id_rsa that exist,
    // each with its ".pub" beside it when present.
    static std::vector<std::pair<QString, QString>> keyFilePairs(const QVariantMap& variables);

    std::unique_ptr<SSHSession> connect(const QVariantMap& variables, SFTPError* error) const;

    void setCancelFlag(const std::atomic_bool* cancelled) { m_cancelled = cancelled; }
    void setTrustUnknownHost(TrustUnknownHost trust) { m_trustUnknownHost = std::move(trust); }

private:
    std::optional<SFTPError> checkHostKey(const SSHSession& session, const QString& host, int port) const;
    static std::optional<SFTPError> authenticate(SSHSession& session, const QVariantMap& variables);

    const std::atomic_bool* m_cancelled = nullptr;
    TrustUnknownHost m_trustUnknownHost;
};
