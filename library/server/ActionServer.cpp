/*
 * Turns the address setting into request URLs and into messages for the user. Callers take the
 * server from address() and hand it to the URL builders, which join paths through withPath() and
 * do not check the server again. The setting is read afresh on each call, so nothing here holds
 * state.
 */
#include "library/server/ActionServer.h"

#include "platform/os/UserDefaults.h"

namespace {

const QString kBundlesPath = QStringLiteral("/actions/quillbin4-actions-zipped/");

QString configuredAddress()
{
    return UserDefaults::standardUserDefaults().stringForKey(ActionServer::kAddressKey).trimmed();
}

// The server's own path, if any, without its trailing slash, so that "https://host/mirror/" serves
// from "https://host/mirror/actions/...".
QUrl withPath(const QUrl& server, const QString& path, const QString& query = {})
{
    QUrl url = server;
    QString base = server.path(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The path arrives percent-encoded, and tolerant parsing keeps "%2F" as it is, where decoded
    // mode would turn its "%" into "%25".
    url.setPath(base + path, QUrl::TolerantMode);
    // A null string removes the query altogether, along with one in the setting; an empty one
    // would leave a lone "?".
    url.setQuery(query.isEmpty() ? QString() : query);
    url.setFragment({});
    return url;
}

QString timeQuery(const QDateTime& now)
{
    return QString::number(now.toSecsSinceEpoch());
}

} // namespace

std::optional<QUrl> ActionServer::address()
{
    // Strict parsing rejects a malformed address instead of repairing it, and an unset one gives
    // an invalid URL.
    const QUrl url(configuredAddress(), QUrl::StrictMode);
    if (!isUsableAddress(url))
        return std::nullopt;
    return url;
}

bool ActionServer::isUsableAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = address.host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

QString ActionServer::noServerMessage()
{
    const QString address = configuredAddress();
    const QString settingsFile = UserDefaults::standardFilePath();
    if (address.isEmpty())
        return QStringLiteral("No action server is set, so add-on actions cannot be listed or downloaded.\n\n"
                              "To use one, quit Quillbin and set “%1” in %2 to the server's address.")
            .arg(kAddressKey, settingsFile);
    // One call fills all three places in a single pass, so a "%2" inside the typed address stays
    // as typed.
    return QStringLiteral("The action server address “%1” cannot be used: it must start with https:// "
                          "(http:// only for this computer, 127.0.0.1).\n\nCorrect “%2” in %3.")
        .arg(address, kAddressKey, settingsFile);
}

QString ActionServer::problemMessage(const QString& reason)
{
    return QStringLiteral("%1\n\nIf you continue to have problems, please email us at support@velmora.com").arg(reason);
}

QUrl ActionServer::bundleURL(const QUrl& server, const QString& actionName, const QDateTime& now)
{
    // For example, "Cut/Paste" becomes "Cut%2FPaste.qbbundle", one segment.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(actionName + QStringLiteral(".qbbundle")));
    return withPath(server, kBundlesPath + segment, timeQuery(now));
}

QUrl ActionServer::versionsURL(const QUrl& server, const QDateTime& now)
{
    return withPath(server, kBundlesPath + QStringLiteral("versions.txt"), timeQuery(now));
}

QUrl ActionServer::catalogueURL(const QUrl& server)
{
    return withPath(server, QStringLiteral("/actions/actions.json"));
}
