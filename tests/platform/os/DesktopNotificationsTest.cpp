/*
 * Runs the notification client against a fake server on a private session bus, each on its own
 * connection. Calls travel from client to server and are recorded there; clicks travel back as
 * signals, which spies collect. Replies and signals arrive through the event loop, so the tests
 * wait for them before checking.
 */
#include "platform/os/DesktopNotifications.h"

#include "support/FakeNotificationServer.h"
#include "support/SessionBusTest.h"
#include "support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class DesktopNotificationsTest : public SessionBusTest
{
protected:
    // Turns the asynchronous notify into a blocking call. It returns 0 if no answer comes in time.
    uint send(DesktopNotifications& notifications, const DesktopNotifications::Notification& notification)
    {
        bool answered = false;
        uint sentId = 0;
        notifications.notify(notification, [&](uint id, const QString&) {
            answered = true;
            sentId = id;
        });
        EXPECT_TRUE(waitFor([&] { return answered; }));
        return sentId;
    }
};

TEST_F(DesktopNotificationsTest, SendsTitleBodyImageAndADefaultAction)
{
    FakeNotificationServer server(m_bus.connect("server"));
    ASSERT_TRUE(server.isRegistered());
    DesktopNotifications notifications(m_bus.connect("client"));

    // Three by two, so swapped width and height would show, and partly transparent, so a lost
    // alpha channel would too.
    QImage image(3, 2, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30, 200));
    const uint id = send(notifications, {"Shorten URL Completed", "URL is now on clipboard", image, true});

    ASSERT_EQ(server.calls().size(), 1u);
    const FakeNotificationServer::Call& call = server.calls().front();
    EXPECT_EQ(call.id, id);
    EXPECT_EQ(call.appName, "Quillbin");
    EXPECT_EQ(call.summary, "Shorten URL Completed");
    EXPECT_EQ(call.body, "URL is now on clipboard");
    EXPECT_TRUE(call.actions.contains("default"));
    EXPECT_EQ(call.image, image);
}

TEST_F(DesktopNotificationsTest, ReportsClicksAndDismissalsOfItsOwnNotificationsOnly)
{
    FakeNotificationServer server(m_bus.connect("server"));
    DesktopNotifications notifications(m_bus.connect("client"));
    QSignalSpy invoked(&notifications, &DesktopNotifications::actionInvoked);
    QSignalSpy closed(&notifications, &DesktopNotifications::notificationClosed);

    const uint id = send(notifications, {"Title", {}, {}});
    server.click(id + 100); // another program's notification
    server.click(id);
    ASSERT_TRUE(waitFor([&] { return closed.count() == 1; }));
    ASSERT_EQ(invoked.count(), 1);
    // A leaked foreign click would come first and carry id + 100, so checking the id matters as
    // well as the count.
    EXPECT_EQ(invoked.at(0).at(0).toUInt(), id);
    EXPECT_EQ(invoked.at(0).at(1).toString(), "default");
    EXPECT_EQ(closed.at(0).at(1).toUInt(), DesktopNotifications::kDismissedByUser);
}

// No server is registered on the bus here, yet the callback must still run, with id 0 and a
// message, or a sender would wait forever.
TEST_F(DesktopNotificationsTest, WithoutAServerTheSenderHearsTheError)
{
    DesktopNotifications notifications(m_bus.connect("client"));
    bool answered = false;
    QString error;
    notifications.notify({"Title", "Body", {}}, [&](uint id, const QString& message) {
        answered = true;
        EXPECT_EQ(id, 0u);
        error = message;
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
