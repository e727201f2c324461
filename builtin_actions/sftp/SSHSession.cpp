/*
 * Wraps one libssh2 session and the TCP socket under it. open() connects, prepares the session and
 * performs the handshake; the caller can then read the host key and log in by password, key files
 * or agent. The login methods return nothing on success and an SFTPError built by lastError() on
 * failure. All libssh2 calls go through the table of SSHLibrary, and the object owns both socket
 * and session until its destructor ends them.
 */
#include "SSHSession.h"

#include "builtin_actions/sftp/SSHLibrary.h"
#include "builtin_actions/sftp/TcpConnector.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto kConnectTimeout = 30s;
// Bounds each blocking libssh2 call (a handshake, an authentication, one write), so a server that
// stops answering ends the run instead of holding it forever.
constexpr auto kSessionTimeout = 60s;
const QByteArray kFastCipher = QByteArrayLiteral("aes128-ctr");

// libssh2 1.10 (Debian 12's) offers AES-256 first, encrypts one 16-byte block per call into the
// cryptography library and has none of the AEAD ciphers, so the cipher's rounds decide how fast a large
// file goes: AES-128 in counter mode (OpenSSH's own first choice among the ciphers this library has)
// takes a fifth less time. Every other cipher stays offered in the library's order, so no server that
// connects today is refused. A library that offers AES-GCM has blockwise calls no longer, and keeps its
// own order.
void preferAes128(LIBSSH2_SESSION* session)
{
    const SSHLibrary& ssh = SSHLibrary::shared();
    const char** algorithms = nullptr;
    const int count = ssh.sessionSupportedAlgs(session, LIBSSH2_METHOD_CRYPT_CS, &algorithms);
    // No list was handed over, so there is nothing to free.
    if (count <= 0)
        return;
    // Copies the names, so the array libssh2 allocated can be given back on the next line.
    const QByteArrayList offered(algorithms, algorithms + count);
    ssh.freeMemory(session, static_cast<void*>(algorithms));
    const bool hasAes128 = offered.contains(kFastCipher);
    const bool hasGcm
        = std::any_of(offered.cbegin(), offered.cend(), [](const QByteArray& name) { return name.contains("-gcm"); });
    if (!hasAes128 || hasGcm)
        return;
    // An offer of aes256-ctr, aes192-ctr, aes128-ctr becomes aes128-ctr, aes256-ctr, aes192-ctr.
    QByteArrayList preference {kFastCipher};
    for (const QByteArray& name : offered) {
        if (name != kFastCipher)
            preference.append(name);
    }
    // A list the library refused leaves its own order, which works too.
    const QByteArray list = preference.join(',');
    // The list read for the sending direction is set for both sending and receiving.
    ssh.sessionMethodPref(session, LIBSSH2_METHOD_CRYPT_CS, list.constData());
    ssh.sessionMethodPref(session, LIBSSH2_METHOD_CRYPT_SC, list.constData());
}

} // namespace

// Returns null after a failure, with the reason in error, which must not be null. After success
// the handshake is done but no user is logged in yet.
std::unique_ptr<SSHSession>
SSHSession::open(const QString& host, int port, const std::atomic_bool* cancelled, SFTPError* error)
{
    const SSHLibrary& ssh = SSHLibrary::shared();
    if (!ssh.isLoaded()) {
        *error = SFTPError::withKind(SFTPError::kGenericError,
                                     QStringLiteral("The SSH library could not be loaded: %1").arg(ssh.loadError));
        return nullptr;
    }
    const int socket = TcpConnector::connectToHost(host, port, kConnectTimeout, cancelled, error);
    if (socket < 0)
        return nullptr;
    LIBSSH2_SESSION* session = ssh.sessionInitEx(nullptr, nullptr, nullptr, nullptr);
    if (!session) {
        ::close(socket);
        *error = SFTPError::withKind(SFTPError::kGenericError, QStringLiteral("Unable to start an SSH session"));
        return nullptr;
    }
    // From here on the object owns socket and session, so a failed handshake releases both through
    // the destructor; the returns above had to deal with the socket themselves.
    std::unique_ptr<SSHSession> opened(new SSHSession(socket, session));
    // In blocking mode a call waits until it is done or times out, so the callers need no loop for
    // calls that would block.
    ssh.sessionSetBlocking(session, 1);
    // libssh2 takes milliseconds, so 60 seconds are passed as 60000.
    ssh.sessionSetTimeout(session, long(std::chrono::milliseconds(kSessionTimeout).count()));
    // Has to come before the handshake, in which the ciphers are negotiated.
    preferAes128(session);
    if (const int result = ssh.sessionHandshake(session, socket); result != 0) {
        *error = opened->lastError(result);
        return nullptr;
    }
    return opened;
}

SSHSession::SSHSession(int socket, LIBSSH2_SESSION* session)
    : m_socket(socket)
    , m_session(session)
{
}

// The order matters: the disconnect message still needs the session and its socket, and freeing
// the session may use the socket too, so the socket is closed last.
SSHSession::~SSHSession()
{
    const SSHLibrary& ssh = SSHLibrary::shared();
    ssh.sessionDisconnectEx(m_session, SSH_DISCONNECT_BY_APPLICATION, "Normal shutdown", "");
    ssh.sessionFree(m_session);
    ::close(m_socket);
}

SSHSession::HostKey SSHSession::hostKey() const
{
    size_t length = 0;
    int type = 0;
    const char* key = SSHLibrary::shared().sessionHostkey(m_session, &length, &type);
    // The key's bytes belong to the session, so they are copied. Without a key, as before a
    // handshake, the result is a default HostKey.
    return key ? HostKey {type, QByteArray(key, qsizetype(length))} : HostKey {};
}

std::optional<SFTPError> SSHSession::authenticateWithPassword(const QString& user, const QString& password)
{
    const QByteArray name = user.toUtf8();
    const QByteArray secret = password.toUtf8();
    // Lengths count UTF-8 bytes, not characters: a name with one é is a byte longer than it looks.
    // The last argument would be a callback for changing the password; without it, a server that
    // demands a change makes the login fail.
    const int result = SSHLibrary::shared().userauthPasswordEx(m_session, name.constData(), unsigned(name.size()),
                                                               secret.constData(), unsigned(secret.size()), nullptr);
    return result == 0 ? std::nullopt : std::optional(lastError(result));
}

std::optional<SFTPError> SSHSession::authenticateWithKeyFiles(const QString& user,
                                                              const QString& privateKeyPath,
                                                              const QString& publicKeyPath,
                                                              const QString& passphrase)
{
    const QByteArray name = user.toUtf8();
    const QByteArray privateKey = QFile::encodeName(privateKeyPath);
    const QByteArray publicKey = QFile::encodeName(publicKeyPath);
    // An empty public key path is passed as null, which leaves libssh2 to derive the public key
    // from the private one where its cryptography backend can. The temporary holding the
    // passphrase lives until the call has returned.
    const int result = SSHLibrary::shared().userauthPublickeyFromfileEx(
        m_session, name.constData(), unsigned(name.size()), publicKey.isEmpty() ? nullptr : publicKey.constData(),
        privateKey.constData(), passphrase.toUtf8().constData());
    return result == 0 ? std::nullopt : std::optional(lastError(result));
}

// Offers the agent's keys one after another until the server accepts one. With three keys of which
// the second fits, the first is refused, the second clears failure and ends the loop, and the
// third is not tried.
std::optional<SFTPError> SSHSession::authenticateWithAgent(const QString& user)
{
    const SSHLibrary& ssh = SSHLibrary::shared();
    LIBSSH2_AGENT* agent = ssh.agentInit(m_session);
    if (!agent)
        return lastError();
    const QByteArray name = user.toUtf8();
    std::optional<SFTPError> failure;
    if (int result = ssh.agentConnect(agent); result != 0) {
        failure = lastError(result);
    } else if (result = ssh.agentListIdentities(agent); result != 0) {
        failure = lastError(result);
    } else {
        // Set in advance, so that an agent with no keys, or with none the server accepts, ends in
        // this error.
        failure
            = SFTPError::withKind(SFTPError::kGenericError, QStringLiteral("failed to authenticate using the agent"));
        libssh2_agent_publickey* identity = nullptr;
        for (;;) {
            // Passing the previous identity asks for the one after it, and null asks for the
            // first. The result is 1 past the last key, 0 with a key and negative on an error.
            result = ssh.agentGetIdentity(agent, &identity, identity);
            if (result == 1)
                break;
            if (result < 0) {
                failure = lastError(result);
                break;
            }
            if (!identity) {
                failure = SFTPError::withKind(SFTPError::kGenericError,
                                              QStringLiteral("libssh2_agent_get_identity failed"));
                break;
            }
            // A refused key is no failure of its own; the loop goes on to the next one.
            if (ssh.agentUserauth(agent, name.constData(), identity) == 0) {
                failure.reset();
                break;
            }
        }
    }
    // Reached from each branch above, also when connecting failed. Any error has been turned into
    // an SFTPError by now, before the agent is released.
    ssh.agentDisconnect(agent);
    ssh.agentFree(agent);
    return failure;
}

// Uses the caller's code when there is one, otherwise the code the session recorded; agentInit,
// for example, reports failure only by returning null. The text is the session's latest message in
// both cases, so this must be called before another libssh2 call can replace it.
SFTPError SSHSession::lastError(std::optional<int> code) const
{
    char* message = nullptr;
    int length = 0;
    // The final 0 leaves the message buffer with the session, so it is copied into a QString and
    // not freed here.
    const int recorded = SSHLibrary::shared().sessionLastError(m_session, &message, &length, 0);
    return SFTPError::fromCode(code.value_or(recorded), QString::fromUtf8(message, length));
}
