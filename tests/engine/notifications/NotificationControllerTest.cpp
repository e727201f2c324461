/*
 * Checks NotificationController against a fake notification server on a test session bus. The
 * usual path is: the fixture sends a notification, the fake server records the call and hands back
 * an id, and the test clicks or dismisses that id and looks at what the controller does. Replies
 * and signals arrive through the event loop, so tests wait for a result before checking it. Opened
 * addresses go into a list, and time moves only when the test moves it.
 */
#include "engine/notifications/NotificationController.h"

#include "platform/os/UserDefaults.h"
#include "support/FakeNotificationServer.h"
#include "support/LogCapture.h"
#include "support/ManualScheduler.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QSignalSpy>

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Puts the server and the controller on separate bus connections, so calls between them travel as
// they would between two programs.
class NotificationControllerTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        // The base class sets up the bus used below. If that fails, the macro leaves SetUp here
        // instead of going on without one.
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        UserDefaults::standardUserDefaults().registerDefaults({{"NotificationsEnabled", true}});
        server = std::make_unique<FakeNotificationServer>(m_bus.connect("server"));
        controller = std::make_unique<NotificationController>(m_bus.connect("application"));
        // Clicks add to this list instead of opening anything on the machine running the test.
        controller->setUrlOpener([this](const QUrl& url) { opened.append(url); });
    }

    // Sends and waits until the server shows it; the server's id.
    uint deliver(const QString& url, const QString& appleScript = {}, const QImage& image = {})
    {
        // Made before sending, or a signal that came early would be missed.
        QSignalSpy delivered(controller.get(), &NotificationController::notificationDelivered);
        controller->sendNotificationWithTitle("Title", "Body", image, url, appleScript);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one. After a timeout the next line gives 0 instead of reading an
        // empty list.
        EXPECT_TRUE(waitFor([&] { return delivered.count() == 1; }));
        return delivered.isEmpty() ? 0 : delivered.at(0).at(0).toUInt();
    }

    // Members are destroyed from last to first, so the controller goes before the server, the
    // scheduler and the home it was created after.
    TemporaryHome home;
    ManualScheduler scheduler;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<NotificationController> controller;
    QList<QUrl> opened;
};

TEST_F(NotificationControllerTest, AClickOpensTheAddressByTheRules)
{
    // An address without a scheme gets https, spaces are percent-encoded, and a path starting with
    // a slash becomes a file address.
    const struct
    {
        QString given;
        QUrl expected;
    } cases[] = {
        {"https://example.com/page?q=1", QUrl("https://example.com/page?q=1")},
        {"example.com/a", QUrl("https://example.com/a")},
        {"http://example.com/a b/c d", QUrl("http://example.com/a%20b/c%20d")},
        {"/tmp/some folder", QUrl::fromLocalFile("/tmp/some folder")},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the wait for one entry cannot be met by an address from the
        // case before.
        opened.clear();
        const uint id = deliver(c.given);
        ASSERT_NE(id, 0u);
        server->click(id);
        ASSERT_TRUE(waitFor([&] { return opened.size() == 1; })) << c.given.toStdString();
        EXPECT_EQ(opened.first(), c.expected) << c.given.toStdString();
    }
}

TEST_F(NotificationControllerTest, SendsNothingWhileSwitchedOffButDeliversWhenAsked)
{
    UserDefaults::standardUserDefaults().setValue("NotificationsEnabled", false);
    QSignalSpy delivered(controller.get(), &NotificationController::notificationDelivered);
    // This call obeys the switch and must send nothing; the deliver call below ignores the switch.
    // As the silent one goes first, it would be at the front of the recorded calls if it were
    // sent.
    controller->sendNotificationWithTitle("Silent", "", {}, "");
    controller->deliverNotificationWithTitle("Spoken", "", {}, "", "");
    ASSERT_TRUE(waitFor([&] { return delivered.count() == 1; }));
    ASSERT_EQ(server->calls().size(), 1u);
    EXPECT_EQ(server->calls().front().summary, "Spoken");
}

TEST_F(NotificationControllerTest, ShowsThePicture)
{
    QImage image(4, 4, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    deliver({}, {}, image);
    ASSERT_EQ(server->calls().size(), 1u);
    EXPECT_EQ(server->calls().front().image, image);
}

TEST_F(NotificationControllerTest, AnAppleScriptIsNeverRunButTheAddressStillOpens)
{
    // Started before the notification is sent, so the message about the script is caught whenever
    // it is written.
    LogCapture log;
    const uint id = deliver("example.com", "do shell script \"touch /tmp/never\"");
    server->click(id);
    ASSERT_TRUE(waitFor([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.first(), QUrl("https://example.com"));
    EXPECT_TRUE(log.messages().join('\n').contains("AppleScript execution error: "))
        << log.messages().join('\n').toStdString();
}

TEST_F(NotificationControllerTest, ADismissalMarksTheActivationForTwoSeconds)
{
    const uint id = deliver("https://example.com");
    server->dismiss(id);
    // A waiting timer is the sign that the dismissal has reached the controller, since a dismissal
    // opens nothing that could be waited for.
    ASSERT_TRUE(waitFor([&] { return scheduler.hasPending(); }));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(controller->isActivatedByNotification());
    EXPECT_FALSE(controller->isActivatedByNotification()) << "reading clears it";

    const uint second = deliver("https://example.com");
    server->dismiss(second);
    ASSERT_TRUE(waitFor([&] { return scheduler.hasPending(); }));
    // Together the two steps make exactly 2000 ms. The mark is not read at 1999 ms, because
    // reading would clear it and the last check would then prove nothing.
    scheduler.advance(1999ms);
    scheduler.advance(1ms);
    EXPECT_FALSE(controller->isActivatedByNotification()) << "a reopen long after the click opens the grid again";
}

TEST_F(NotificationControllerTest, WithoutAServerSendingIsALoggedFailure)
{
    // Takes the server off the bus while the controller stays.
    server.reset();
    QSignalSpy delivered(controller.get(), &NotificationController::notificationDelivered);
    controller->sendNotificationWithTitle("Title", "Body", {}, "https://example.com");
    // The delivered signal comes even on failure, with id 0, so whoever waits for it is not left
    // hanging.
    ASSERT_TRUE(waitFor([&] { return delivered.count() == 1; }));
    EXPECT_EQ(delivered.at(0).at(0).toUInt(), 0u);
}

// A notification offers its "Open" action only when a click has something to open; a server that shows
// actions as buttons would otherwise offer one that does nothing.
TEST_F(NotificationControllerTest, OffersOpenOnlyWhenAClickOpensSomething)
{
    // A script alone offers nothing, since scripts are not run; with an address beside it the
    // action is offered for the address. The list holds pairs of an action's key and its label,
    // here "default" and "Open".
    const struct
    {
        QString url;
        QString appleScript;
        QStringList actions;
    } cases[] = {
        {"", "", {}},
        {"", "display dialog \"hi\"", {}},
        {"https://example.com/page", "", {"default", "Open"}},
        {"/tmp/some folder", "", {"default", "Open"}},
        {"example.com", "display dialog \"hi\"", {"default", "Open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.url + " | " + c.appleScript).toStdString());
        // The server keeps the calls of earlier cases, so the new one is found by the growth of
        // the list and read from its end.
        const std::size_t before = server->calls().size();
        ASSERT_NE(deliver(c.url, c.appleScript), 0u);
        ASSERT_EQ(server->calls().size(), before + 1);
        EXPECT_EQ(server->calls().back().actions, c.actions);
    }
}

} // namespace
