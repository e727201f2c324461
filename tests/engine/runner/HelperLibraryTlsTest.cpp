/*
 * Runs the probe action in Ruby and in Python, with certificate checking on and off, against a
 * local TLS server. Each of the four runs makes its own certificate, server and task file and lets
 * the real runner carry the task out. The outcome is judged from both ends: the runner's output
 * and exit, and the requests the server recorded.
 */
#include "RunnerFixtures.h"
#include "RunnerProcess.h"
#include "support/LocalHttpServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Both helper libraries' http_request against a TLS server whose certificate is self-signed: refused
// unless the action's "disable_ssl_verify" option says "1".
class HelperLibraryTlsTest : public ::testing::TestWithParam<std::tuple<QString, bool>>
{
};

TEST_P(HelperLibraryTlsTest, AnUnverifiableCertificateIsRefusedUnlessVerificationIsOff)
{
    const auto& [language, verificationOff] = GetParam();
    QTemporaryDir work;
    const std::optional<QSslConfiguration> tls = LocalHttpServer::selfSignedTls(work.path());
    ASSERT_TRUE(tls) << "openssl could not make a certificate";
    LocalHttpServer server(
        [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Answer {201, "created ü"};
        },
        tls);
    // fixture() leaves placeholders it has no key for as they are, so @SERVER@ can be filled in
    // afterwards.
    QString text = RunnerFixtures::fixture(QStringLiteral("http.task"),
                                           {{QStringLiteral("ACTION"), RunnerFixtures::probeAction(language)},
                                            {QStringLiteral("WORK"), work.path()}})
                       .replace(QStringLiteral("@SERVER@"), server.address());
    // The fixture's text has no final line feed, so the added line brings its own; without it the
    // variable would run into the task's last line.
    if (verificationOff)
        text += QStringLiteral("\nVARIABLE: \"disable_ssl_verify\" \"1\"");
    RunnerProcess runner(RunnerFixtures::write(text, work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());

    if (verificationOff) {
        EXPECT_TRUE(runner.succeeded()) << runner.output().toStdString();
        EXPECT_EQ(runner.lines(), QStringList {QStringLiteral("Text: 201 created ü")});
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().body, "payload");
    } else {
        EXPECT_FALSE(runner.succeeded());
        EXPECT_TRUE(runner.output().toLower().contains("certificate verify failed")) << runner.output().toStdString();
        // An empty list shows that the script gave up during the handshake, before its payload was
        // sent.
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         HelperLibraryTlsTest,
                         ::testing::Combine(::testing::Values(QStringLiteral("Ruby"), QStringLiteral("Python")),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param).toStdString()
                                 + (std::get<1>(info.param) ? "VerificationOff" : "VerificationOn");
                         });

} // namespace
