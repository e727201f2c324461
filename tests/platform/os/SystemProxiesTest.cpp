#include "platform/os/SystemProxies.h"

#include "../ScopedEnvironmentVariable.h"

#include <QThreadPool>

#include <gtest/gtest.h>
#include <optional>

namespace {

struct SettingsCase
{
    const char* name;
    QByteArray httpProxy;
    QByteArray httpsProxy;
    const char* url;
    // The first proxy given, as "host:port"; none for a direct connection.
    std::optional<QString> expected;
};

std::optional<QString> firstProxy(const QUrl& url)
{
    const QList<QNetworkProxy> proxies = SystemProxies::proxiesForUrl(url);
    if (proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(proxies.first().hostName()).arg(proxies.first().port());
}

} // namespace

// The preparation at start-up keeps no answer: settings made or removed after it, one after another,
// reach the next lookup.
TEST(SystemProxiesTest, EveryLookupAfterThePreparationSeesTheSettingsOfThatMoment)
{
    const SettingsCase steps[] = {
        {"none", {}, {}, "http://example.com/", std::nullopt},
        {"an HTTP proxy", "http://10.1.2.3:8080", {}, "http://example.com/", "10.1.2.3:8080"},
        {"an HTTPS proxy", "http://10.1.2.3:8080", "http://10.9.9.9:3129", "https://example.com/", "10.9.9.9:3129"},
        {"none again", {}, {}, "https://example.com/", std::nullopt},
    };
    const ScopedEnvironmentVariable clearHttp("http_proxy", {});
    const ScopedEnvironmentVariable clearHttps("https_proxy", {});
    SystemProxies::prepareInBackground();
    // The environment changes only once the preparation has stopped reading it.
    QThreadPool::globalInstance()->waitForDone();
    for (const SettingsCase& step : steps) {
        const ScopedEnvironmentVariable http("http_proxy", step.httpProxy);
        const ScopedEnvironmentVariable https("https_proxy", step.httpsProxy);
        EXPECT_EQ(firstProxy(QUrl(QString::fromLatin1(step.url))), step.expected) << step.name;
    }
}
