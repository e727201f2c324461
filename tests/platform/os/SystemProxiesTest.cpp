/*
 * Sets the http_proxy and https_proxy variables and checks which proxies a lookup reports for an
 * address. SystemProxies::lookUp takes a list of addresses and returns a ProxyLookup, whose
 * proxies() gives one list of proxies for each address, in the order asked. The firstProxy helpers
 * shorten such a list to a "host:port" text that is easy to compare. The variables belong to the
 * whole process, so each test sets them before its lookups and keeps them until the answers are
 * in. The last test needs no variables, as it feeds raw answers straight to the conversion.
 */
#include "platform/os/SystemProxies.h"

#include "../ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

// One step of settings and the answer expected under them. The scheme of the address decides which
// of the two proxies applies.
struct SettingsCase
{
    const char* name;
    QByteArray httpProxy;
    QByteArray httpsProxy;
    const char* url;
    // The first proxy given, as "host:port"; none for a direct connection.
    std::optional<QString> expected;
};

std::optional<QString> firstProxy(const QList<SystemProxy>& proxies)
{
    // An empty list and a direct first entry both become nullopt, so a test using this helper
    // cannot tell them apart. The emptiness check must come before first().
    if (proxies.isEmpty() || proxies.first().type == SystemProxy::Type::Direct)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(proxies.first().host).arg(proxies.first().port);
}

std::optional<QString> firstProxy(const QUrl& url)
{
    const QList<QList<SystemProxy>> proxies = SystemProxies::lookUp({url}).proxies();
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. The value(0)
    // below then yields an empty list, not an invalid access, if the answer has no entry.
    EXPECT_EQ(proxies.size(), 1);
    return firstProxy(proxies.value(0));
}

} // namespace

// No answer is kept: settings made or removed after a lookup, one after another, reach the next one.
TEST(SystemProxiesTest, EveryLookupSeesTheSettingsOfThatMoment)
{
    const SettingsCase steps[] = {
        {"none", {}, {}, "http://example.com/", std::nullopt},
        {"an HTTP proxy", "http://10.1.2.3:8080", {}, "http://example.com/", "10.1.2.3:8080"},
        {"an HTTPS proxy", "http://10.1.2.3:8080", "http://10.9.9.9:3129", "https://example.com/", "10.9.9.9:3129"},
        {"none again", {}, {}, "https://example.com/", std::nullopt},
    };
    // Hides any proxy settings the test run inherited. The variables set inside the loop last for
    // one step each.
    const ScopedEnvironmentVariable clearHttp("http_proxy", {});
    const ScopedEnvironmentVariable clearHttps("https_proxy", {});
    // A lookup made before any setting exists, so the steps also show that an early answer of no
    // proxy does not stick.
    EXPECT_EQ(firstProxy(QUrl("http://example.com/")), std::nullopt);
    for (const SettingsCase& step : steps) {
        const ScopedEnvironmentVariable http("http_proxy", step.httpProxy);
        const ScopedEnvironmentVariable https("https_proxy", step.httpsProxy);
        EXPECT_EQ(firstProxy(QUrl(QString::fromLatin1(step.url))), step.expected) << step.name;
    }
}

// Every caller gets the answers to its own questions, in the order it asked them, however the lookups
// interleave.
TEST(SystemProxiesTest, LookupsFromManyThreadsAtOnceAreEachAnswered)
{
    // Set before the threads start and kept until they are joined, since changing the environment
    // while other threads read it is a data race.
    const ScopedEnvironmentVariable http("http_proxy", "http://10.1.2.3:8080");
    const ScopedEnvironmentVariable https("https_proxy", "http://10.9.9.9:3129");
    const QUrl httpUrl("http://example.com/");
    const QUrl httpsUrl("https://example.com/");
    constexpr int kThreads = 8;
    constexpr int kLookups = 20;
    // Thread by thread: one address alone, or both in either order.
    const QList<QList<QUrl>> questions {{httpUrl}, {httpsUrl}, {httpUrl, httpsUrl}, {httpsUrl, httpUrl}};
    // Sized in advance so that each thread appends only to its own element; the outer vector never
    // grows, and no lock is needed.
    std::vector<std::vector<QList<QList<SystemProxy>>>> answers(kThreads);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it. With eight threads and
    // four question lists, threads 0 and 4 ask the same thing, as do 1 and 5.
    for (int index = 0; index < kThreads; ++index)
        threads.emplace_back([&, index] {
            for (int lookup = 0; lookup < kLookups; ++lookup)
                answers[index].push_back(SystemProxies::lookUp(questions[index % questions.size()]).proxies());
        });
    // Joining comes before the answers are read, and also before the locals that the threads use
    // by reference go away.
    for (std::thread& thread : threads)
        thread.join();
    for (int index = 0; index < kThreads; ++index) {
        const QList<QUrl>& asked = questions[index % questions.size()];
        ASSERT_EQ(answers[index].size(), std::size_t(kLookups));
        for (const QList<QList<SystemProxy>>& answer : answers[index]) {
            ASSERT_EQ(answer.size(), asked.size()) << "thread " << index;
            for (int url = 0; url < asked.size(); ++url)
                EXPECT_EQ(firstProxy(answer[url]), asked[url] == httpsUrl ? "10.9.9.9:3129" : "10.1.2.3:8080")
                    << "thread " << index << ", address " << url;
        }
    }
    // No question gives no answer, not a list with a direct connection in it.
    EXPECT_TRUE(SystemProxies::lookUp({}).proxies().isEmpty());
}

// A run asks as it starts and reads the answer later, and a refused run never reads it: lookups made
// one after another are each answered, read in any order or not at all.
TEST(SystemProxiesTest, LookupsAskedBeforeAnyIsReadAreReadInAnyOrder)
{
    const ScopedEnvironmentVariable http("http_proxy", "http://10.1.2.3:8080");
    const ScopedEnvironmentVariable https("https_proxy", "http://10.9.9.9:3129");
    ProxyLookup first = SystemProxies::lookUp({QUrl("http://example.com/")});
    ProxyLookup second = SystemProxies::lookUp({QUrl("https://example.com/")});
    {
        // Destroyed at the closing brace without proxies() being called; the lookup after it must
        // still be answered.
        const ProxyLookup unread = SystemProxies::lookUp({QUrl("http://example.org/")});
    }
    ProxyLookup third = SystemProxies::lookUp({QUrl("https://example.org/"), QUrl("http://example.org/")});
    // Reading runs backwards, third, second, first. The two addresses of the third use different
    // proxies, so answers in the wrong order would show.
    const QList<QList<SystemProxy>> thirdProxies = third.proxies();
    ASSERT_EQ(thirdProxies.size(), 2);
    EXPECT_EQ(firstProxy(thirdProxies[0]), "10.9.9.9:3129");
    EXPECT_EQ(firstProxy(thirdProxies[1]), "10.1.2.3:8080");
    EXPECT_EQ(firstProxy(second.proxies().value(0)), "10.9.9.9:3129");
    EXPECT_EQ(firstProxy(first.proxies().value(0)), "10.1.2.3:8080");
}

TEST(SystemProxiesTest, AnswersBecomeProxiesWithADirectConnectionLast)
{
    using T = SystemProxy::Type;
    // A default SystemProxy stands for the direct connection. Each expected list ends in exactly
    // one, whether or not the answer named it, and an address without a port gives port 0.
    const struct
    {
        const char* name;
        QList<QByteArray> answer;
        QList<SystemProxy> expected;
    } cases[] = {
        {"nothing", {}, {SystemProxy {}}},
        {"direct", {"direct://"}, {SystemProxy {}}},
        {"HTTP, then direct",
         {"http://proxy.example:3128", "direct://"},
         {{T::Http, "proxy.example", 3128}, SystemProxy {}}},
        {"a direct connection is added after the proxies",
         {"http://proxy.example:3128"},
         {{T::Http, "proxy.example", 3128}, SystemProxy {}}},
        {"both SOCKS spellings, FTP, and no port",
         {"socks://one.example:1080", "socks5://two.example", "ftp://three.example:2121"},
         {{T::Socks5, "one.example", 1080},
          {T::Socks5, "two.example", 0},
          {T::FtpCaching, "three.example", 2121},
          SystemProxy {}}},
        {"unknown schemes are left out",
         {"socks4://old.example:1080", "https://secure.example:443", "pac+http://wpad/wpad.dat"},
         {SystemProxy {}}},
        {"an international host name is given in ASCII",
         {"http://bücher.example:8080"},
         {{T::Http, "xn--bcher-kva.example", 8080}, SystemProxy {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProxyLookup::proxiesFromAnswer(c.answer), c.expected) << c.name;
}
