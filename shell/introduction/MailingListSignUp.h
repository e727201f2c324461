#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QObject;
struct HttpResponse;

// The introduction's mailing-list sign-up: one form POST of the address to the maker's site, whose
// answer either accepts it (any text holding "success") or says why not. Nothing is retried or kept.
namespace MailingListSignUp {

// The root of the maker's web site; a setting so that tests can point it at a server of their own.
inline const QString kWebsiteAddressKey = QStringLiteral("WebsiteAddress");

struct Outcome
{
    bool accepted = false;
    // For the user, as plain text: the server's own words may be anything.
    QString errorText;

    bool operator==(const Outcome&) const = default;
};

QUrl address();
Outcome outcome(const HttpResponse& response);
// done runs on the main thread, unless context goes first.
void join(const QString& email, QObject* context, std::function<void(const Outcome&)> done);

} // namespace MailingListSignUp
