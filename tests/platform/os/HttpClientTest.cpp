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
#include <optional>

namespace {

std::optional<HttpResponse> get(const QString& address, const QObject* context = nullptr)
{
    std::optional<HttpResponse> answer;
    HttpClient::shared().get(QUrl(address), context, [&answer](const HttpResponse& response) { answer = response; });
    EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
    return answer;
}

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
    QFile text(notALibrary + "/quillbin_http_transport.so");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a library") > 0);
    text.close();
    LocalHttpServer server(200, "served");
    HttpClient::resetShared();
    for (const QString& folder : {missing, notALibrary}) {
        const ScopedEnvironmentVariable moduleFolder("QUILLBIN_MODULE_DIR", QFile::encodeName(folder));
        const std::optional<HttpResponse> response = get(server.address() + "/");
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->isSuccess());
        EXPECT_TRUE(response->error.startsWith("The network module could not be loaded: " + folder
                                               + "/quillbin_http_transport.so: "))
            << response->error.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());

    const std::optional<HttpResponse> response = get(server.address() + "/");
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->isSuccess()) << response->error.toStdString();
    EXPECT_EQ(response->body, "served");
}

class HttpClientTlsTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(HttpClientTlsTest, AnUnverifiableCertificateIsRefusedUnlessTheSettingSaysOtherwise)
{
    const bool disableVerify = GetParam();
    UserDefaults::standardUserDefaults().setValue("DisableSSLVerify", disableVerify);
    QTemporaryDir folder;
    const std::optional<QSslConfiguration> tls = LocalHttpServer::selfSignedTls(folder.path());
    ASSERT_TRUE(tls) << "openssl could not make a certificate";
    LocalHttpServer server(
        [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Answer {200, "secret"};
        },
        tls);

    const std::optional<HttpResponse> response = get(server.address() + "/");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->isSuccess(), disableVerify) << response->error.toStdString();
    EXPECT_EQ(response->body, disableVerify ? "secret" : "");
    EXPECT_EQ(server.requests().size(), disableVerify ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Setting, HttpClientTlsTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "VerificationOff" : "VerificationOn");
});

} // namespace
