/*
 * Sends a sign-up to the web site and turns the reply into an Outcome the last slide can show.
 * join() posts the form to address() and hands the response to outcome(), which works from the
 * response alone and so can be used without a network.
 */
#include "MailingListSignUp.h"

#include "platform/core/Logging.h"
#include "platform/os/HttpClient.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>

namespace MailingListSignUp {

QUrl address()
{
    // Read on each call, so a changed setting counts from the next sign-up. Resolving replaces
    // whatever follows the last slash: a root path of /a/ gives /a/mailinglist-api.php, but /a
    // gives /mailinglist-api.php.
    const QUrl root(UserDefaults::standardUserDefaults().stringForKey(kWebsiteAddressKey));
    return root.resolved(QUrl(QStringLiteral("mailinglist-api.php")));
}

Outcome outcome(const HttpResponse& response)
{
    // Tested before the body, so a failed request is never taken as accepted, whatever text came
    // with it.
    if (!response.isSuccess())
        return {false, QCoreApplication::translate("Splash", "An error occurred. Try again later")};
    const QString answer = QString::fromUtf8(response.body);
    if (answer.contains(QLatin1String("success")))
        return {true, {}};
    static const char* const kKnownRefusals[] {
        QT_TRANSLATE_NOOP("Splash", "Subscribe failed"),
        QT_TRANSLATE_NOOP("Splash", "You must provide your email address"),
        QT_TRANSLATE_NOOP("Splash", "Email invalid"),
    };
    for (const char* refusal : kKnownRefusals) {
        // Only an exact match is translated. An answer with anything added, even a line break,
        // goes to the user as it came.
        if (answer == QLatin1String(refusal))
            return {false, QCoreApplication::translate("Splash", refusal)};
    }
    return {false, answer};
}

void join(const QString& email, QObject* context, std::function<void(const Outcome&)> done)
{
    HttpClient::shared().postForm(address(), {{QStringLiteral("email"), email}}, context,
                                  [done](const HttpResponse& response) {
                                      if (!response.isSuccess())
                                          qCInfo(lcShell).noquote() << "Mailing list sign-up failed:" << response.error;
                                      // Runs for failed requests too, so the caller gets an answer
                                      // either way.
                                      done(outcome(response));
                                  });
}

} // namespace MailingListSignUp
