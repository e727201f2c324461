/*
 * Looks up and records SSH host keys in known_hosts files of the OpenSSH format. A check reads the
 * user's own file and the application's through libssh2, while a newly trusted key is written to
 * the application's file alone. Both go through one table of key types: a type outside it counts
 * as not found when checked and is refused when trusted.
 */
#include "KnownHosts.h"

#include "builtin_actions/sftp/SSHLibrary.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// One key algorithm as the session reports it, as the known-hosts lookup wants it flagged, and as
// the file spells it.
struct KeyType
{
    int hostKeyType;
    int knownHostKey;
    const char* name;
};

constexpr KeyType kKeyTypes[] = {
    {LIBSSH2_HOSTKEY_TYPE_RSA, LIBSSH2_KNOWNHOST_KEY_SSHRSA, "ssh-rsa"},
    {LIBSSH2_HOSTKEY_TYPE_DSS, LIBSSH2_KNOWNHOST_KEY_SSHDSS, "ssh-dss"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_256, LIBSSH2_KNOWNHOST_KEY_ECDSA_256, "ecdsa-sha2-nistp256"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_384, LIBSSH2_KNOWNHOST_KEY_ECDSA_384, "ecdsa-sha2-nistp384"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_521, LIBSSH2_KNOWNHOST_KEY_ECDSA_521, "ecdsa-sha2-nistp521"},
    {LIBSSH2_HOSTKEY_TYPE_ED25519, LIBSSH2_KNOWNHOST_KEY_ED25519, "ssh-ed25519"},
};

const KeyType* keyType(int hostKeyType)
{
    for (const KeyType& type : kKeyTypes)
        if (type.hostKeyType == hostKeyType)
            return &type;
    return nullptr;
}

// Loads the file afresh for each check, so a key trusted a moment ago is seen. A file that cannot
// be opened, often because it does not exist yet, holds no entries.
KnownHosts::Check checkFile(LIBSSH2_SESSION* session,
                            const QString& path,
                            const SSHSession::HostKey& key,
                            const KeyType& type,
                            const QByteArray& host,
                            int port)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return KnownHosts::Check::NotFound;
    const SSHLibrary& ssh = SSHLibrary::shared();
    LIBSSH2_KNOWNHOSTS* hosts = ssh.knownhostInit(session);
    if (!hosts)
        return KnownHosts::Check::NotFound;
    // Fed line by line with the results unread, so a line libssh2 does not accept leaves the
    // others loaded.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ssh.knownhostReadline(hosts, line.constData(), std::size_t(line.size()), LIBSSH2_KNOWNHOST_FILE_OPENSSH);
    }
    // The flags describe what is passed in: a plain host name and the key's raw bytes, not base64.
    const int result
        = ssh.knownhostCheckp(hosts, host.constData(), port, key.key.constData(), std::size_t(key.key.size()),
                              LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | type.knownHostKey, nullptr);
    ssh.knownhostFree(hosts);
    switch (result) {
    case LIBSSH2_KNOWNHOST_CHECK_MATCH:
        return KnownHosts::Check::Match;
    case LIBSSH2_KNOWNHOST_CHECK_MISMATCH:
        return KnownHosts::Check::Mismatch;
    // Covers a failed lookup as well as a host without an entry.
    default:
        return KnownHosts::Check::NotFound;
    }
}

} // namespace

QStringList KnownHosts::files()
{
    return {QDir::homePath() + QStringLiteral("/.ssh/known_hosts"), applicationFile()};
}

QString KnownHosts::applicationFile()
{
    return DirectoryLocations::applicationSupportDirectory() + QStringLiteral("/known_hosts");
}

// A mismatch in either file outweighs a match in the other, so the loop goes on after a match but
// stops at a mismatch. Only then is mismatchFile written, and it may be null.
KnownHosts::Check KnownHosts::check(const SSHSession& session, const QString& host, int port, QString* mismatchFile)
{
    const SSHSession::HostKey key = session.hostKey();
    const KeyType* type = keyType(key.type);
    if (!type || key.key.isEmpty())
        return Check::NotFound;
    const QByteArray hostName = host.toUtf8();
    Check outcome = Check::NotFound;
    for (const QString& path : files()) {
        const Check found = checkFile(session.handle(), path, key, *type, hostName, port);
        if (found == Check::Mismatch) {
            if (mismatchFile)
                *mismatchFile = path;
            return Check::Mismatch;
        }
        if (found == Check::Match)
            outcome = Check::Match;
    }
    return outcome;
}

bool KnownHosts::trust(const SSHSession::HostKey& key, const QString& host, int port)
{
    const KeyType* type = keyType(key.type);
    if (!type)
        return false;
    const QString path = applicationFile();
    QFile existing(path);
    QByteArray content;
    if (existing.open(QIODevice::ReadOnly))
        content = existing.readAll();
    // Without this the new entry would run on from an unfinished last line and spoil both.
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += '\n';
    // OpenSSH's notation: port 22 gives "example.org", port 2222 gives "[example.org]:2222".
    const QString hostField = port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
    content += hostField.toUtf8() + ' ' + type->name + ' ' + key.key.toBase64() + '\n';
    // The old content is written again with the new line after it, and takes the file's place only
    // at commit(), so a failed write leaves the previous entries as they were.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        qCWarning(lcBuiltinActions).noquote()
            << QStringLiteral("Failed to save a trusted host key at %1\n%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The form OpenSSH prints, so the user can compare the two: 32 digest bytes make 43 base64
// characters once the closing "=" is dropped.
QString KnownHosts::fingerprint(const SSHSession::HostKey& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.key, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}

QString KnownHosts::typeName(int hostKeyType)
{
    const KeyType* type = keyType(hostKeyType);
    return type ? QString::fromLatin1(type->name) : QString();
}
