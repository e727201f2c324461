/*
 * Sends requests through the shared HttpClient to local servers and checks both ends: the
 * HttpResponse handed to the callback, and the requests the server recorded. Answers arrive later,
 * so get() waits for the callback and returns what it was given; a form post waits in the same
 * way. The server's record shows what the response cannot, namely whether a refused request was
 * ever sent. The client is shared between tests, so the one that needs its module loaded anew
 * resets it first.
 */
#include "platform/os/HttpClient.h"

#include "../ScopedEnvironmentVariable.h"
#include "platform/os/UserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Lets a test read as if the request were synchronous. When no answer comes in time, the
// expectation fails and the optional is empty, which is why callers assert it before they look
// inside.
std::optional<HttpResponse>
get(const QString& address, const QObject* context = nullptr, const HttpRequestOptions& options = {})
{
    std::optional<HttpResponse> answer;
    HttpClient::shared().get(
        QUrl(address), context, [&answer](const HttpResponse& response) { answer = response; }, options);
    EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
    return answer;
}

// A 404 sets the error text and still delivers the body, so a caller can show what the server
// said. The query string reaches the server as part of the target.
TEST(HttpClient, AnErrorStatusComesWithItsBody)
{
    LocalHttpServer server(404, "not here");
    const std::optional<HttpResponse> response = get(server.address() + "/page?q=1");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404);
    EXPECT_EQ(response->body, "not here");
    EXPECT_FALSE(response->error.isEmpty());
    EXPECT_FALSE(response->isSuccess());
    EXPECT_EQ(server.requests().value(0).target, "/page?q=1");
}

// A module that cannot be loaded fails the request with the reason and the module's path, and the next
// request, once the module is there, loads it and goes through.
TEST(HttpClient, AModuleThatCannotBeLoadedFailsTheRequestWithItsReasonUntilItCan)
{
    QTemporaryDir folders;
    const QString missing = folders.path() + "/missing";
    const QString notALibrary = folders.path() + "/text";
    ASSERT_TRUE(QDir().mkpath(missing) && QDir().mkpath(notALibrary));
    // A file with the module's name that is no library: the loader finds it and fails on its
    // contents, a different failure from the folder where it is missing.
    QFile text(notALibrary + "/quillbin_http_transport.so");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a library") > 0);
    text.close();
    LocalHttpServer server(200, "served");
    // An earlier test may have used the shared client already. Starting afresh makes the next
    // request load the module from the folder named below.
    HttpClient::resetShared();
    for (const QString& folder : {missing, notALibrary}) {
        // In effect for one turn of the loop only; the request after the loop goes without it and
        // must succeed.
        const ScopedEnvironmentVariable moduleFolder("QUILLBIN_MODULE_DIR", QFile::encodeName(folder));
        const std::optional<HttpResponse> response = get(server.address() + "/");
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->isSuccess());
        EXPECT_TRUE(response->error.startsWith("The network module could not be loaded: " + folder
                                               + "/quillbin_http_transport.so: "))
            << response->error.toStdString();
    }
    // Neither failed request got as far as the server.
    EXPECT_TRUE(server.requests().isEmpty());

    const std::optional<HttpResponse> response = get(server.address() + "/");
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->isSuccess()) << response->error.toStdString();
    EXPECT_EQ(response->body, "served");
}

struct TlsCase
{
    const char* name;
    bool disableVerify;
    HttpRequestOptions::Certificates certificates;
    // Whether the self-signed certificate is let through. In the table that takes both
    // verification turned off and a request that follows the setting.
    bool accepted;
};

class HttpClientTlsTest : public ::testing::TestWithParam<TlsCase>
{
};

TEST_P(HttpClientTlsTest, AnUnverifiableCertificateIsRefusedUnlessTheSettingSaysOtherwise)
{
    const TlsCase& item = GetParam();
    const bool disableVerify = item.disableVerify;
    // Written for false as well as for true, so that no row depends on what the row before it left
    // behind.
    UserDefaults::standardUserDefaults().setValue("DisableSSLVerify", disableVerify);
    QTemporaryDir folder;
    const std::optional<QSslConfiguration> tls = LocalHttpServer::selfSignedTls(folder.path());
    ASSERT_TRUE(tls) << "openssl could not make a certificate";
    LocalHttpServer server(
        [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Answer {200, "secret"};
        },
        tls);

    HttpRequestOptions options;
    options.certificates = item.certificates;
    const std::optional<HttpResponse> response = get(server.address() + "/", nullptr, options);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->isSuccess(), item.accepted) << response->error.toStdString();
    EXPECT_EQ(response->failure, item.accepted ? HttpFailure::None : HttpFailure::Certificate);
    EXPECT_EQ(response->body, item.accepted ? "secret" : "");
    // A refused certificate ends the TLS handshake before any HTTP request is sent, so the server
    // has nothing on record.
    EXPECT_EQ(server.requests().size(), item.accepted ? 1 : 0);
}

// NeverIgnoreErrors outweighs the setting: the third row turns verification off and is still
// refused.
constexpr TlsCase kTlsCases[] = {
    {"VerificationOn", false, HttpRequestOptions::Certificates::FollowSetting, false},
    {"VerificationOff", true, HttpRequestOptions::Certificates::FollowSetting, true},
    {"VerificationOffButNeverIgnore", true, HttpRequestOptions::Certificates::NeverIgnoreErrors, false},
    {"VerificationOnAndNeverIgnore", false, HttpRequestOptions::Certificates::NeverIgnoreErrors, false},
};

INSTANTIATE_TEST_SUITE_P(Setting, HttpClientTlsTest, ::testing::ValuesIn(kTlsCases), [](const auto& info) {
    return std::string(info.param.name);
});

struct LimitCase
{
    const char* name;
    // Passed on to the server's answer. The Stalled row sets it to 0, and its body never arrives
    // in full.
    std::optional<qsizetype> stallAfter;
    HttpRequestOptions options;
    HttpFailure failure;
    QByteArray body;
};

// Builds a row's options in one expression; a maxBodySize without a value leaves the body
// uncapped.
HttpRequestOptions
limits(std::chrono::milliseconds timeout, std::optional<qint64> maxBodySize, bool keepStartOfLargerBody = false)
{
    HttpRequestOptions options;
    options.timeout = timeout;
    options.maxBodySize = maxBodySize;
    options.keepStartOfLargerBody = keepStartOfLargerBody;
    return options;
}

// A body in memory is held to the same limits as a download: nothing of a body over the cap is kept,
// unless its start is wanted, and a page that does not come within the time-out fails at it.
TEST(HttpClient, ABodyInMemoryKeepsToTheCapAndTheTimeOut)
{
    // The body has ten bytes. A cap of 10 lets it through, 9 refuses it and keeps nothing, and 4
    // with its start wanted gives 0123 and counts as success. Those rows allow a full minute so
    // that the time-out plays no part; the stalled one allows a second, so that the test ends
    // soon.
    const LimitCase cases[] = {
        {"AtTheCap", std::nullopt, limits(std::chrono::milliseconds(60000), 10), HttpFailure::None, "0123456789"},
        {"OverTheCap", std::nullopt, limits(std::chrono::milliseconds(60000), 9), HttpFailure::TooLarge, ""},
        {"StartOfALargerBody", std::nullopt, limits(std::chrono::milliseconds(60000), 4, true), HttpFailure::None,
         "0123"},
        {"Stalled", 0, limits(std::chrono::milliseconds(1000), std::nullopt), HttpFailure::TimedOut, ""},
    };
    for (const LimitCase& item : cases) {
        SCOPED_TRACE(item.name);
        LocalHttpServer server([&item](const LocalHttpServer::Request&) {
            return LocalHttpServer::Answer {200, "0123456789", "text/html", {}, item.stallAfter};
        });
        const std::optional<HttpResponse> response = get(server.address() + "/", nullptr, item.options);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->failure, item.failure) << response->error.toStdString();
        EXPECT_EQ(response->body, item.body);
    }
}

enum class Hop { Loopback, OtherLoopbackAddress, LocalhostByName, LoopbackIPv6 };

struct RedirectCase
{
    const char* name;
    HttpRequestOptions::Certificates certificates;
    // Where a server on 127.0.0.1 sends the request, one server after another.
    QList<Hop> hops;
    // The first hop not followed, counted from 1; none when the request goes through.
    std::optional<qsizetype> refusedHop;
};

class HttpClientRedirectTest : public ::testing::TestWithParam<RedirectCase>
{
};

// Every address a request is redirected to meets the rule its first address met: one that must be
// verified goes over plain http only to 127.0.0.1 or ::1, at every hop. A refused hop is never
// requested and its address is in the reason.
TEST_P(HttpClientRedirectTest, EveryHopMeetsTheRuleOfTheFirstAddress)
{
    const RedirectCase& item = GetParam();
    // One server more than there are hops: server 0 holds the first address and server i the
    // target of hop i. As refusedHop counts from 1, it can be used as an index into addresses as
    // it stands.
    const qsizetype count = item.hops.size() + 1;
    std::vector<std::unique_ptr<LocalHttpServer>> servers(count);
    QStringList addresses(count);
    // From the last server back, so that each knows the address of the next.
    for (qsizetype i = count - 1; i >= 0; --i) {
        const Hop hop = i == 0 ? Hop::Loopback : item.hops[i - 1];
        // Empty for the last server, which is how its handler knows to answer 200 with the body
        // and not to redirect.
        const QString next = i + 1 < count ? addresses[i + 1] : QString();
        // The handler keeps its own copy of next, because it runs after this turn of the loop is
        // over.
        servers[i] = std::make_unique<LocalHttpServer>(
            [next](const LocalHttpServer::Request&) {
                if (next.isEmpty())
                    return LocalHttpServer::Answer {200, "Good.qbbundle"};
                return LocalHttpServer::Answer {302, "", "text/plain", {{"Location", next.toUtf8()}}};
            },
            std::nullopt,
            hop == Hop::OtherLoopbackAddress ? QHostAddress(QStringLiteral("127.0.0.2"))
                : hop == Hop::LoopbackIPv6   ? QHostAddress(QHostAddress::LocalHostIPv6)
                                             : QHostAddress(QHostAddress::LocalHost));
        // An address can be taken only from a server that exists, so it is written down here for
        // the server made in the next turn, which redirects to it.
        QUrl address(servers[i]->address() + "/Good.qbbundle");
        if (hop == Hop::LocalhostByName)
            address.setHost("localhost");
        addresses[i] = address.toString();
    }

    HttpRequestOptions options;
    options.certificates = item.certificates;
    const std::optional<HttpResponse> response = get(addresses[0], nullptr, options);
    ASSERT_TRUE(response);
    if (!item.refusedHop) {
        EXPECT_TRUE(response->isSuccess()) << response->error.toStdString();
        EXPECT_EQ(response->body, "Good.qbbundle");
    } else {
        EXPECT_EQ(response->failure, HttpFailure::Insecure) << response->error.toStdString();
        // The reason names the address that was refused, not the one first asked for.
        EXPECT_EQ(response->error,
                  "The server redirected the request to " + addresses[*item.refusedHop]
                      + ", which was refused: it may only be fetched over https.");
        EXPECT_TRUE(response->body.isEmpty());
    }
    // In AtTheSecondHop there are three servers and hop 2 is refused, so servers 0 and 1 get one
    // request each and server 2 none. Without a refused hop, value_or(count) expects one request
    // at every server.
    for (qsizetype i = 0; i < count; ++i)
        EXPECT_EQ(servers[i]->requests().size(), i < item.refusedHop.value_or(count) ? 1 : 0) << "server " << i;
}

// The last row goes to the same kinds of address that are refused above, but follows the setting,
// and passes: the rule binds only requests whose certificates must be verified.
const RedirectCase kRedirectCases[] = {
    {"ToAnotherLoopbackAddress", HttpRequestOptions::Certificates::NeverIgnoreErrors, {Hop::OtherLoopbackAddress}, 1},
    {"ToLocalhostByName", HttpRequestOptions::Certificates::NeverIgnoreErrors, {Hop::LocalhostByName}, 1},
    {"AtTheSecondHop",
     HttpRequestOptions::Certificates::NeverIgnoreErrors,
     {Hop::Loopback, Hop::OtherLoopbackAddress},
     2},
    {"ThroughLoopbackOnly",
     HttpRequestOptions::Certificates::NeverIgnoreErrors,
     {Hop::Loopback, Hop::LoopbackIPv6},
     std::nullopt},
    {"AnywhereForAnOrdinaryRequest",
     HttpRequestOptions::Certificates::FollowSetting,
     {Hop::OtherLoopbackAddress, Hop::LocalhostByName},
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Hops, HttpClientRedirectTest, ::testing::ValuesIn(kRedirectCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The form's fields arrive as sent, whatever they hold, and the answer comes back.
TEST(HttpClient, AFormPostArrivesWithItsFieldsAsSent)
{
    LocalHttpServer server(200, "success");
    std::optional<HttpResponse> answer;
    // The value holds the form's own separators, a space, a plus sign, text that looks
    // percent-encoded and a letter outside ASCII, each of which would come out changed if it were
    // sent as it is.
    HttpClient::shared().postForm(QUrl(server.address() + "/mailinglist-api.php"),
                                  {{"email", QString::fromUtf8("a&b=c \xc3\xa9+d%20~*")}, {"list name", "news"}},
                                  nullptr, [&answer](const HttpResponse& response) { answer = response; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->isSuccess()) << answer->error.toStdString();
    EXPECT_EQ(answer->body, "success");

    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/mailinglist-api.php");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
    // A space becomes + and a real plus %2B. The percent sign is encoded itself, so the %20 in the
    // field travels as %2520 and is not taken for a space. The accented letter is sent as its two
    // UTF-8 bytes, ~ is encoded and * is not.
    EXPECT_EQ(request.body, "email=a%26b%3Dc+%C3%A9%2Bd%2520%7E*&list+name=news");
    // Decoded as a form's receiver does.
    QList<std::pair<QString, QString>> fields;
    // Splitting first and decoding later works because an & or = inside a value is still encoded
    // at this point.
    for (const QByteArray& pair : request.body.split('&')) {
        const QList<QByteArray> parts = pair.split('=');
        ASSERT_EQ(parts.size(), 2);
        const auto decode = [](QByteArray text) {
            // The plus signs must become spaces before the percent sequences are decoded. The
            // other way round, %2B would turn into a plus and then into a space.
            return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        };
        fields.append({decode(parts[0]), decode(parts[1])});
    }
    const QList<std::pair<QString, QString>> expected
        = {{"email", QString::fromUtf8("a&b=c \xc3\xa9+d%20~*")}, {"list name", "news"}};
    EXPECT_EQ(fields, expected);
}

} // namespace
