#include "SSHSession.h"

#include "builtin_actions/sftp/SFTPSession.h"
#include "builtin_actions/sftp/TcpConnector.h"

#include <QFile>

#include <chrono>
#include <libssh2.h>
#include <libssh2_sftp.h>
#include <mutex>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto kConnectTimeout = 30s;
// Bounds each blocking libssh2 call (a handshake, an authentication, one write), so a server that
// stops answering ends the run instead of holding it forever.
constexpr auto kSessionTimeout = 60s;

void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { libssh2_init(0); });
}

} // namespace

std::unique_ptr<SSHSession>
SSHSession::open(const QString& host, int port, const std::atomic_bool* cancelled, SFTPError* error)
{
    initialiseLibrary();
    const int socket = TcpConnector::connectToHost(host, port, kConnectTimeout, cancelled, error);
    if (socket < 0)
        return nullptr;
    LIBSSH2_SESSION* session = libssh2_session_init();
    if (!session) {
        ::close(socket);
        *error = SFTPError::withKind(SFTPError::kGenericError, QStringLiteral("Unable to start an SSH session"));
        return nullptr;
    }
    std::unique_ptr<SSHSession> opened(new SSHSession(socket, session));
    libssh2_session_set_blocking(session, 1);
    libssh2_session_set_timeout(session, long(std::chrono::milliseconds(kSessionTimeout).count()));
    if (const int result = libssh2_session_handshake(session, socket); result != 0) {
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

SSHSession::~SSHSession()
{
    libssh2_session_disconnect(m_session, "Normal shutdown");
    libssh2_session_free(m_session);
    ::close(m_socket);
}

SSHSession::HostKey SSHSession::hostKey() const
{
    size_t length = 0;
    int type = 0;
    const char* key = libssh2_session_hostkey(m_session, &length, &type);
    return key ? HostKey {type, QByteArray(key, qsizetype(length))} : HostKey {};
}

std::optional<SFTPError> SSHSession::authenticateWithPassword(const QString& user, const QString& password)
{
    const QByteArray name = user.toUtf8();
    const QByteArray secret = password.toUtf8();
    const int result = libssh2_userauth_password_ex(m_session, name.constData(), unsigned(name.size()),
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
    const int result = libssh2_userauth_publickey_fromfile_ex(m_session, name.constData(), unsigned(name.size()),
                                                              publicKey.isEmpty() ? nullptr : publicKey.constData(),
                                                              privateKey.constData(), passphrase.toUtf8().constData());
    return result == 0 ? std::nullopt : std::optional(lastError(result));
}

std::optional<SFTPError> SSHSession::authenticateWithAgent(const QString& user)
{
    LIBSSH2_AGENT* agent = libssh2_agent_init(m_session);
    if (!agent)
        return lastError();
    const QByteArray name = user.toUtf8();
    std::optional<SFTPError> failure;
    if (int result = libssh2_agent_connect(agent); result != 0) {
        failure = lastError(result);
    } else if (result = libssh2_agent_list_identities(agent); result != 0) {
        failure = lastError(result);
    } else {
        failure
            = SFTPError::withKind(SFTPError::kGenericError, QStringLiteral("failed to authenticate using the agent"));
        libssh2_agent_publickey* identity = nullptr;
        for (;;) {
            result = libssh2_agent_get_identity(agent, &identity, identity);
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
            if (libssh2_agent_userauth(agent, name.constData(), identity) == 0) {
                failure.reset();
                break;
            }
        }
    }
    libssh2_agent_disconnect(agent);
    libssh2_agent_free(agent);
    return failure;
}

std::unique_ptr<SFTPSession> SSHSession::openSFTP(SFTPError* error)
{
    LIBSSH2_SFTP* sftp = libssh2_sftp_init(m_session);
    if (!sftp) {
        *error = lastError();
        return nullptr;
    }
    return std::make_unique<SFTPSession>(*this, sftp);
}

SFTPError SSHSession::lastError(std::optional<int> code) const
{
    char* message = nullptr;
    int length = 0;
    const int recorded = libssh2_session_last_error(m_session, &message, &length, 0);
    return SFTPError::fromCode(code.value_or(recorded), QString::fromUtf8(message, length));
}
