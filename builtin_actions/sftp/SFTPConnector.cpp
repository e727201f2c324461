/*
 * Turns option values into a logged-in SSH session, or into one error that says which step stopped
 * it. connect() checks the server and user names, opens the session, then runs checkHostKey() and
 * authenticate() in that order, so no password or key goes to a server whose host key was not
 * accepted. Both steps return an empty optional for success; otherwise connect() copies the error
 * out and returns null, and its unique_ptr drops the session. The only state kept between calls is
 * the cancel flag and the trust callback.
 */
#include "SFTPConnector.h"

#include "builtin_actions/sftp/KnownHosts.h"
#include "engine/gridaction/OptionValues.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// Only the leading character is replaced: with the home folder /home/u, "~/keys/a" becomes
// "/home/u/keys/a". A "~" further along is left alone.
QString expandedPath(const QString& path)
{
    return path.startsWith(QLatin1Char('~')) ? QDir::homePath() + path.mid(1) : path;
}

// A refused key: libssh2 reports it as "unverified" or, since it asks before signing, as failed.
bool isRefusedKey(const SFTPError& error)
{
    return error.kind() == SFTPError::kPublicKeyUnverified || error.kind() == SFTPError::kAuthenticationFailed;
}

} // namespace

int SFTPConnector::portFromVariables(const QVariantMap& variables)
{
    const QVariant value = variables.value(QStringLiteral("port"));
    // Typed into the pane a port is text, where only whole decimal text counts; a port stored as a
    // number is that number.
    if (OptionValues::isNumber(value)) {
        const qint64 port = OptionValues::integerValue(value);
        // The range is tested on the 64-bit value because the cast to int could turn a larger
        // number into an unrelated port. 70000 fits an int and is kept, while 5000000000 gives 22.
        return port >= std::numeric_limits<int>::min() && port <= std::numeric_limits<int>::max() ? int(port)
                                                                                                  : kDefaultPort;
    }
    if (!isText(value))
        return kDefaultPort;
    // Stricter than toInt(), which ignores surrounding spaces: "2222 " with a trailing space fails
    // here and gives 22, not 2222.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = value.toString();
    if (!decimal.match(text).hasMatch())
        return kDefaultPort;
    bool ok = false;
    // The pattern does not limit the length, so the overflow check is still needed: "99999999999"
    // matches but does not fit an int, and the result is 22. "+2222" gives 2222.
    const int port = text.toInt(&ok);
    return ok ? port : kDefaultPort;
}

std::vector<std::pair<QString, QString>> SFTPConnector::keyFilePairs(const QVariantMap& variables)
{
    const QVariant privateKey = variables.value(QStringLiteral("path"));
    const QVariant publicKey = variables.value(QStringLiteral("path_secondary"));
    // One path without the other is ignored and the default keys are used. The test looks at the
    // type alone, and the files' existence is not checked here, so a wrong path shows up as a
    // failure in authenticate().
    if (isText(privateKey) && isText(publicKey))
        return {{expandedPath(privateKey.toString()), expandedPath(publicKey.toString())}};
    // id_rsa comes last: the libssh2 here signs RSA only with SHA-1, which current servers refuse.
    std::vector<std::pair<QString, QString>> pairs;
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const QString path = QDir::homePath() + QStringLiteral("/.ssh/") + QLatin1String(name);
        if (!QFileInfo::exists(path))
            continue;
        const QString publicPath = path + QStringLiteral(".pub");
        // An empty second entry means that no ".pub" file lies beside the private key; the pair is
        // still tried.
        pairs.emplace_back(path, QFileInfo::exists(publicPath) ? publicPath : QString());
    }
    return pairs;
}

// error must point to a valid object, as the failure paths write through it unchecked. On success
// this function leaves it alone, so callers should test the returned pointer.
std::unique_ptr<SSHSession> SFTPConnector::connect(const QVariantMap& variables, SFTPError* error) const
{
    const QString host = variables.value(QStringLiteral("server")).toString();
    if (host.isEmpty()) {
        *error = SFTPError::other(QStringLiteral("No server is set for this action"));
        return nullptr;
    }
    if (variables.value(QStringLiteral("username")).toString().isEmpty()) {
        *error = SFTPError::other(QStringLiteral("No user name is set for this action"));
        return nullptr;
    }
    const int port = portFromVariables(variables);
    // open() receives error itself, so a null session is passed on without a message from here.
    // m_cancelled is null unless setCancelFlag() was called.
    std::unique_ptr<SSHSession> session = SSHSession::open(host, port, m_cancelled, error);
    if (!session)
        return nullptr;
    if (const std::optional<SFTPError> refused = checkHostKey(*session, host, port)) {
        *error = *refused;
        return nullptr;
    }
    if (const std::optional<SFTPError> failed = authenticate(*session, variables)) {
        *error = *failed;
        return nullptr;
    }
    return session;
}

// An empty result means the key is accepted. Of the three outcomes, only NotFound gets as far as
// the trust callback.
std::optional<SFTPError> SFTPConnector::checkHostKey(const SSHSession& session, const QString& host, int port) const
{
    QString mismatchFile;
    const KnownHosts::Check found = KnownHosts::check(session, host, port, &mismatchFile);
    if (found == KnownHosts::Check::Match)
        return std::nullopt;
    const SSHSession::HostKey key = session.hostKey();
    const QString keyDescription
        = QStringLiteral("%1 key %2").arg(KnownHosts::typeName(key.type), KnownHosts::fingerprint(key));
    const QString server = QStringLiteral("\"%1\" (port %2)").arg(host).arg(port);
    // Returning before the callback is looked at means the user cannot accept a changed key from
    // the prompt. The texts go in through a single arg() call, which fills the markers in one
    // pass, so a "%2" inside a file path stays literal.
    if (found == KnownHosts::Check::Mismatch)
        return SFTPError::withKind(
            SFTPError::kKnownHosts,
            QStringLiteral("The server %1 presented the %2, which differs from the key stored for it in %3. "
                           "Someone may be intercepting the connection. If the server's key was changed on purpose, "
                           "remove its old entry from that file")
                .arg(server, keyDescription, mismatchFile));
    // Without a callback an unknown key is refused with no question asked. A yes counts only once
    // the key is stored: if saving fails the connection fails too, rather than going on with a key
    // that would be unknown again next time.
    if (m_trustUnknownHost && m_trustUnknownHost(host, port, keyDescription)) {
        if (KnownHosts::trust(key, host, port))
            return std::nullopt;
        return SFTPError::withKind(SFTPError::kKnownHosts,
                                   QStringLiteral("The key of the server %1 could not be saved in %2")
                                       .arg(server, KnownHosts::applicationFile()));
    }
    return SFTPError::withKind(SFTPError::kKnownHosts,
                               QStringLiteral("The server %1 is not trusted yet: it presented the %2. Use Test "
                                              "Connection in the action's settings to check the key and trust it")
                                   .arg(server, keyDescription));
}

// An empty result means the login succeeded. A password that is text decides the method alone:
// when the server refuses it, neither key files nor the agent are tried.
std::optional<SFTPError> SFTPConnector::authenticate(SSHSession& session, const QVariantMap& variables)
{
    const QString user = variables.value(QStringLiteral("username")).toString();
    const QVariant password = variables.value(QStringLiteral("password"));
    if (isText(password))
        return session.authenticateWithPassword(user, password.toString());

    const std::vector<std::pair<QString, QString>> pairs = keyFilePairs(variables);
    std::optional<SFTPError> failure;
    // Starts true so that an empty list of pairs, which skips the loop, still leads to the agent.
    bool onlyRefused = true;
    for (const auto& [privateKey, publicKey] : pairs) {
        failure = session.authenticateWithKeyFiles(user, privateKey, publicKey, QString());
        if (!failure)
            return std::nullopt;
        // Once false it stays false, so a single failure of another kind rules out the agent. The
        // remaining files are still tried, and a later success wins over earlier failures.
        onlyRefused = onlyRefused && isRefusedKey(*failure);
    }
    // A key that could not be used for another reason (a missing or unreadable file) is the answer;
    // the agent stands in only for keys the server refused, or when the user keeps no key file.
    if (!onlyRefused)
        return failure;
    return session.authenticateWithAgent(user);
}
