/*
 * Tests shortening an address through a web service, from the request sent to the clipboard, the
 * recently shared list, notifications, alerts and log. The fixture points the service setting at a
 * local HTTP server, and shorten() starts the work and returns once its task has ended and its
 * exit status was posted. The last test covers the other route, where an action on the grid takes
 * the text and no request is made.
 */
#include "builtin_actions/shortener/ShortenURL.h"

#include "../support/BuiltInRunFixture.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/TaskStatusController.h"
#include "platform/os/UserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <string>

namespace {

// The service's base address is the setting; the local server stands in for the service.
class ShortenURLTest : public BuiltInRunFixture
{
protected:
    void useService(const QString& address)
    {
        // The slash is added here, so callers pass the address without one.
        UserDefaults::standardUserDefaults().setValue(ShortenURL::kServiceBaseAddressKey, address + "/");
    }

    void shorten(const QString& text)
    {
        std::make_shared<ShortenURL>()->shortenURL(text);
        // Two waits, since an empty task list alone could also mean that nothing had been reported
        // yet. After both, lastExitStatus() has a notification to read.
        ASSERT_TRUE(dispatch.env.runUntil([] { return !TaskStatusController::shared().hasTasks(); }));
        ASSERT_TRUE(
            dispatch.env.runUntil([&] { return dispatch.env.notifications.count("QBTaskShowExitStatus") > 0; }));
    }

    bool lastExitStatus() const
    {
        return dispatch.env.notifications.last("QBTaskShowExitStatus").value("success").toBool();
    }

    QStringList alertTexts() const
    {
        QStringList texts;
        for (const AlertHelper::Alert& alert : dispatch.env.alerts.alerts())
            texts.append(alert.title + "|" + alert.message);
        return texts;
    }
};

TEST_F(ShortenURLTest, TheShortAddressGoesToTheClipboardAndRecentlyShared)
{
    QString shortAddress;
    // The answer has to contain the server's own address, known only once the server exists. The
    // handler therefore captures the string by reference, and it is filled in before the request
    // is made.
    LocalHttpServer server([&shortAddress](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer {200, shortAddress.toUtf8()};
    });
    shortAddress = server.address() + "/abc123";
    useService(server.address());

    shorten("example.com/search?q=a+b&lang=en");

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_EQ(server.requests().first().target,
              "/api-create.php?url=http%3A%2F%2Fexample.com%2Fsearch%3Fq%3Da%2Bb%26lang%3Den");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shortAddress);
    const QVariantMap entry = RecentlySharedController::sharedRecentlySharedController().items().value(0).toMap();
    EXPECT_EQ(entry.value("item"), shortAddress);
    EXPECT_EQ(entry.value("title"), "http://example.com/search?q=a+b&lang=en - Shorten URL");
    EXPECT_EQ(entry.value("type"), 1);
    EXPECT_FALSE(entry.value("icon").toByteArray().isEmpty());
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    EXPECT_EQ(sentNotifications(), QStringList {"Shorten URL Completed|URL is now on clipboard"});
    EXPECT_EQ(dispatch.env.notifications.count("QBTasksDeterminateUpdated"), 1);
    EXPECT_TRUE(lastExitStatus());
    EXPECT_TRUE(dispatch.env.alerts.alerts().empty());
}

// One failure: the service's answer and everything the user, the server and the log should see of
// it. A null logged text leaves the log unchecked.
struct ShortenFailureCase
{
    const char* name;
    const char* text;
    int status; // 0: nothing listens
    const char* body;
    QStringList notifications;
    QStringList alerts;
    int requests;
    const char* logged = nullptr;
};

class ShortenURLFailureTest : public ShortenURLTest, public ::testing::WithParamInterface<ShortenFailureCase>
{
};

TEST_P(ShortenURLFailureTest, EachFailureIsToldAsTheUserExpects)
{
    const ShortenFailureCase& test = GetParam();
    // Created for status 0 as well, where its address goes unused and its request count stays 0.
    LocalHttpServer server(test.status, test.body);
    QString address = server.address();
    if (test.status == 0) {
        // A port that was just free: nothing answers there.
        QTcpServer closed;
        // Without a port given, the system picks a free one. The number is read while the socket
        // still listens; the end of the block closes it.
        closed.listen(QHostAddress::LocalHost);
        address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    useService(address);
    // Must exist before the run starts, so that the messages of the run are caught.
    const LogCapture log;

    shorten(QString::fromUtf8(test.text));

    EXPECT_FALSE(lastExitStatus());
    EXPECT_EQ(server.requests().size(), test.requests);
    EXPECT_EQ(alertTexts(), test.alerts);
    if (!test.notifications.isEmpty()) {
        ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    }
    EXPECT_EQ(sentNotifications(), test.notifications);
    EXPECT_TRUE(RecentlySharedController::sharedRecentlySharedController().items().isEmpty());
    if (test.logged) {
        EXPECT_TRUE(log.contains(test.logged)) << log.messages().join('\n').toStdString();
    }
}

// Host names that parse as addresses yet name no host a lookup could find.
const std::string kHostOfTenThousandLetters(10000, 'y');
// DNS allows at most 63 bytes in a label, so 64 is the first length that is too long. Both strings
// must stay defined above the table, which keeps pointers into them.
const std::string kHostWithA64LetterLabel = std::string(64, 'a') + ".example.com/page";

// An HTTP error or a refused connection is told by an alert, the other failures by a notification.
// Text that is no usable address is turned down before any request, hence the count of 0 although
// the server would answer 200. The first case gets a 200 too, but with an address that does not
// belong to the service.
const ShortenFailureCase kShortenFailures[] = {
    {"AnswerWithoutTheBaseAddress",
     "https://example.com/page",
     200,
     "https://elsewhere.example/x",
     {"Shorten URL Failed|Error shortening URL"},
     {},
     1,
     "Error shortening URL:\nhttps://elsewhere.example/x"},
    {"HttpStatus404",
     "https://example.com/page",
     404,
     "not here",
     {},
     {"URL Shortener Error|Error shortening URL - HTTP status code 404."},
     1},
    {"ConnectionRefused",
     "https://example.com/page",
     0,
     "",
     {},
     {"URL Shortener Error|Error shortening URL - Connection refused"},
     0},
    {"TextIsNoAddress", "not an address at all", 200, "", {"Shorten URL Failed|Invalid URL"}, {}, 0},
    {"HostTooLong", kHostOfTenThousandLetters.c_str(), 200, "", {"Shorten URL Failed|Invalid URL"}, {}, 0},
    {"HostLabelTooLong", kHostWithA64LetterLabel.c_str(), 200, "", {"Shorten URL Failed|Invalid URL"}, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShortenURLFailureTest, ::testing::ValuesIn(kShortenFailures), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(ShortenURLTest, AShortenUrlActionOnTheGridGetsTheTextInsteadOfTheService)
{
    LocalHttpServer server(200, "unused");
    useService(server.address());
    // The action has the same name as the built-in one and accepts dragged text, which is what
    // makes it take over.
    dispatch.env.addScriptAction("Shorten URL", "exit 0\n", {"Handles: Text", "Events: Dragged"});

    std::make_shared<ShortenURL>()->shortenURL("https://example.com/long");

    const QList<DescriptionFileReader> ran = dispatch.takeRanTasks();
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.first().event, "dragged");
    // The text arrives as a single quoted item, as if it had been dragged onto the action.
    EXPECT_EQ(ran.first().itemsText, "\"https://example.com/long\"");
    EXPECT_EQ(ran.first().variables.value("dragged_type"), "text");
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
