#pragma once

#include "builtin_actions/sftp/SSHSession.h"

#include <QString>
#include <QStringList>

// The server keys a user trusts: the user's own ~/.ssh/known_hosts, which the application only
// reads, and the application's own file in its support folder, which holds the keys trusted from
// a connection test. Entries may be hashed, and a port other than 22 is written "[host]:port", as
// OpenSSH does. Lines libssh2 cannot read (other key types, markers) are skipped, not fatal.
class KnownHosts
{
public:
    enum class Check { Match, Mismatch, NotFound };

    // The files read, the user's own first.
    static QStringList files();
    static QString applicationFile();

    // Mismatch when any file holds a different key of the same type for the host: a changed key is
    // never overridden by a match elsewhere.
    static Check check(const SSHSession& session, const QString& host, int port, QString* mismatchFile = nullptr);
    // Adds the key to the application's own file; false when it cannot be written.
    static bool trust(const SSHSession::HostKey& key, const QString& host, int port);

    // "SHA256:" and the unpadded Base64 of the key's SHA-256 digest, as OpenSSH prints it.
    static QString fingerprint(const SSHSession::HostKey& key);
    // The OpenSSH name of the key's type ("ssh-ed25519"); empty for a type libssh2 does not name.
    static QString typeName(int hostKeyType);
};
