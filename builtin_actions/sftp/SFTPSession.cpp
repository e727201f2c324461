/*
 * Lists folders, creates folders and uploads files over one SFTP channel that runs on a borrowed
 * SSH session. open() starts the channel and hands it to the object, whose destructor shuts it
 * down; remote handles live only within a single call. Failures are read back from the SSH
 * session, which remembers just its latest error, so they are fetched before the next libssh2
 * call.
 */
#include "SFTPSession.h"

#include "builtin_actions/sftp/SSHLibrary.h"
#include "builtin_actions/sftp/SSHSession.h"

#include <QFile>
#include <QStringDecoder>

namespace {

constexpr qint64 kPieceSize = 262144;
// Counted in bytes of the encoded name, not characters. libssh2 reports a longer name as a
// negative length, which ends the listing with an error.
constexpr int kNameBufferSize = 4096;

} // namespace

std::unique_ptr<SFTPSession> SFTPSession::open(SSHSession& session, SFTPError* error)
{
    LIBSSH2_SFTP* sftp = SSHLibrary::shared().sftpInit(session.handle());
    if (!sftp) {
        *error = session.lastError();
        return nullptr;
    }
    return std::make_unique<SFTPSession>(session, sftp);
}

SFTPSession::SFTPSession(SSHSession& session, LIBSSH2_SFTP* sftp)
    : m_session(session)
    , m_sftp(sftp)
{
}

// Shutting the channel down still uses the SSH connection, so this has to run before the session
// is destroyed.
SFTPSession::~SFTPSession()
{
    SSHLibrary::shared().sftpShutdown(m_sftp);
}

// The result is all or nothing: an error part of the way through discards the names already read.
std::optional<QStringList> SFTPSession::listFolder(const QString& path, SFTPError* error)
{
    // The server resolves "." to the folder the session started in.
    const QByteArray remote = path.isEmpty() ? QByteArray(".") : path.toUtf8();
    const SSHLibrary& ssh = SSHLibrary::shared();
    LIBSSH2_SFTP_HANDLE* folder
        = ssh.sftpOpenEx(m_sftp, remote.constData(), unsigned(remote.size()), 0, 0, LIBSSH2_SFTP_OPENDIR);
    if (!folder) {
        *error = openFailure("libssh2_sftp_open_ex failed");
        return std::nullopt;
    }
    QStringList names;
    QByteArray name(kNameBufferSize, '\0');
    std::optional<SFTPError> failure;
    for (;;) {
        LIBSSH2_SFTP_ATTRIBUTES attributes {};
        // The return value is the name's length in bytes, 0 at the end of the folder and negative
        // on failure. Decoding relies on that length, as the buffer still holds bytes of longer
        // names read before.
        const int length = ssh.sftpReaddirEx(folder, name.data(), std::size_t(name.size()), nullptr, 0, &attributes);
        if (length == 0)
            break;
        if (length < 0) {
            failure = m_session.lastError(length);
            break;
        }
        // A fresh stateless decoder for each name treats a sequence cut off at the end as an error
        // instead of waiting for more bytes. One undecodable name fails the listing, rather than
        // appearing with replacement characters that no longer identify the remote file.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(QByteArrayView(name.constData(), length));
        if (decoder.hasError()) {
            failure = SFTPError::withKind(SFTPError::kGenericError,
                                          QStringLiteral("unable to convert data to utf8 string"));
            break;
        }
        names.append(decoded);
    }
    // The loop leaves by break, not return, so the handle is closed on every outcome. The error
    // was taken beforehand because closing talks to the server and may replace it.
    ssh.sftpCloseHandle(folder);
    if (failure) {
        *error = *failure;
        return std::nullopt;
    }
    return names;
}

// Creates the last path component only; its parent must already exist on the server.
std::optional<SFTPError> SFTPSession::makeFolder(const QString& path)
{
    const QByteArray remote = path.toUtf8();
    const int result
        = SSHLibrary::shared().sftpMkdirEx(m_sftp, remote.constData(), unsigned(remote.size()),
                                           LIBSSH2_SFTP_S_IRWXU | LIBSSH2_SFTP_S_IRGRP | LIBSSH2_SFTP_S_IXGRP
                                               | LIBSSH2_SFTP_S_IROTH | LIBSSH2_SFTP_S_IXOTH);
    return result == 0 ? std::nullopt : std::optional(m_session.lastError(result));
}

std::optional<SFTPError>
SFTPSession::writeFile(const QString& localPath, const QString& remotePath, const Progress& progress)
{
    // The local file is opened and mapped before the remote one because opening the remote file
    // truncates it: an unreadable local file thus leaves the remote copy untouched. The mapping
    // lasts as long as this object, so it must outlive the write loop.
    QFile local(localPath);
    if (!local.open(QIODevice::ReadOnly))
        return SFTPError::other(QStringLiteral("Could not read \"%1\": %2").arg(localPath, local.errorString()));
    const qint64 size = local.size();
    // Mapped rather than read, so a large file never sits in memory whole.
    const uchar* content = size > 0 ? local.map(0, size) : nullptr;
    // A null mapping is an error only for a file with content. An empty file skips the loop,
    // leaving an empty remote file and no progress reports.
    if (size > 0 && !content)
        return SFTPError::other(QStringLiteral("Could not read \"%1\": %2").arg(localPath, local.errorString()));

    const QByteArray remote = remotePath.toUtf8();
    const SSHLibrary& ssh = SSHLibrary::shared();
    LIBSSH2_SFTP_HANDLE* file = ssh.sftpOpenEx(
        m_sftp, remote.constData(), unsigned(remote.size()), LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC,
        LIBSSH2_SFTP_S_IRUSR | LIBSSH2_SFTP_S_IWUSR | LIBSSH2_SFTP_S_IRGRP | LIBSSH2_SFTP_S_IROTH,
        LIBSSH2_SFTP_OPENFILE);
    if (!file)
        return openFailure("libssh2_sftp_open_ex failed");

    std::optional<SFTPError> failure;
    qint64 written = 0;
    int reported = 0;
    while (written < size) {
        // 600000 bytes are offered as 262144, 262144 and 75712 when each piece is taken whole.
        const qint64 piece = std::min(kPieceSize, size - written);
        const ssize_t result
            = ssh.sftpWrite(file, reinterpret_cast<const char*>(content + written), std::size_t(piece));
        // Nothing was taken, so written stays put and the same bytes are offered again, as libssh2
        // requires after this code.
        if (result == LIBSSH2_ERROR_EAGAIN)
            continue;
        if (result < 0) {
            failure = m_session.lastError(int(result));
            break;
        }
        // libssh2 may take less than a piece; the rest goes with the next call.
        written += result;
        // Multiplying first, in 64 bits, keeps the fraction that integer division would drop: for
        // 600000 bytes the full pieces give 43, 87 and 100.
        const int percent = int(written * 100 / size);
        // In a large file many pieces fall within the same percentage and are not reported;
        // neither is 0.
        if (percent > reported) {
            reported = percent;
            if (progress)
                progress(percent);
        }
    }
    ssh.sftpCloseHandle(file);
    return failure;
}

// Call it straight after the failed open, since it reads the session's latest error. That error's
// own kind is dropped and only its message kept, with the fallback used when the message is empty.
SFTPError SFTPSession::openFailure(const char* fallbackMessage) const
{
    const SFTPError recorded = m_session.lastError();
    return SFTPError::withKind(SFTPError::kGenericError,
                               recorded.message().isEmpty() ? QString::fromLatin1(fallbackMessage)
                                                            : recorded.message());
}
