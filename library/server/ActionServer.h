#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The web server that offers the add-on actions: the zipped bundles, the versions manifest of the
// update check and the catalogue, all read with plain GET requests from the one address in the
// setting "ActionServerAddress". scripts/make-action-server builds the three resources from a folder
// of bundles for any static web server. Until the user sets an address there is none, and every
// caller says so with noServerMessage() instead of failing silently.
class ActionServer
{
public:
    static inline const QString kAddressKey = QStringLiteral("ActionServerAddress");

    // The server's address when one is set and may be used: HTTPS anywhere, or plain HTTP to this
    // machine only (127.0.0.1 or ::1), so nothing downloaded from the network travels unencrypted.
    static std::optional<QUrl> address();
    static bool isUsableAddress(const QUrl& address);
    // Why address() gave nothing, for the user: no address set, or one that cannot be used.
    static QString noServerMessage();
    // The message of an alert about a failed request: the reason, then where to write when it stays.
    static QString problemMessage(const QString& reason);

    // The bundle and manifest addresses end in "?" and the time, so no cache on the way answers
    // with an older file. The action's name is one path segment, "/" included, percent-encoded whole.
    static QUrl bundleURL(const QUrl& server, const QString& actionName, const QDateTime& now);
    static QUrl versionsURL(const QUrl& server, const QDateTime& now);
    static QUrl catalogueURL(const QUrl& server);
};
