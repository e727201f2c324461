/*
 * Checks that the user gets one clear alert whenever nothing on the desktop can open a script,
 * link, file or mail address. The fixture supplies a private home and session bus, a desktop
 * without opening programs and a recorder for alerts. The test lists the ways of opening as a
 * table of functions, runs them in turn and compares the recorded alert with the expected style,
 * title and text.
 */
#include "engine/desktop/DesktopOpener.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/notifications/NotificationController.h"
#include "engine/sharing/EmailSharingService.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/UserDefaults.h"
#include "support/BareDesktop.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kScript = "# Quillbin Action Info\n# Name: Drafted\n# Description: A new action.\n# Handles: Files\n"
                           "# Creator: Tests\n# URL: https://example.com\n\ndef dragged(items)\nend\n";

// A desktop with no program that opens files or addresses, as a bare window manager session is.
class BareDesktopTest : public ::testing::Test
{
protected:
    // One way of opening something and the alert it must lead to. Only the mail address overrides
    // the Critical style.
    struct Opening
    {
        const char* name;
        std::function<void()> open;
        QString title;
        QString named; // what the alert must name, so that the user can open it by other means
        AlertHelper::Style style = AlertHelper::Style::Critical;
    };

    // Members are built in this order, and m_desktop needs the root of the home.
    TemporaryHome m_home;
    // Started while the system's PATH still finds dbus-daemon.
    PrivateSessionBus m_bus;
    BareDesktop m_desktop {m_home.root()};
    AlertRecorder m_alerts;
};

TEST_F(BareDesktopTest, WhatNoProgramOpensIsToldInAnAlertThatNamesIt)
{
    // The alerts must carry xdg-open's own message, so the test means nothing where that program
    // is absent.
    ASSERT_TRUE(m_desktop.hasOpener()) << "the system has xdg-open";
    const QString script = m_home.root() + "/Drafted.quillbin";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kScript) == kScript.size());
    file.close();
    ASSERT_TRUE(m_bus.isRunning());
    const QString address = "https://velmora.com/quillbin/docs/";
    UserDefaults::standardUserDefaults().setValue("NotificationsEnabled", true);
    // The server and the controller each use a connection of their own to the private bus, as two
    // separate programs would.
    FakeNotificationServer server(m_bus.connect("notifications"));
    NotificationController notifications(m_bus.connect("application"));
    // Follows a notification from sending to click. The spy is set up before sending so that the
    // signal cannot be missed, and the first argument of that signal is the id the server needs
    // for the click.
    const auto clickNotificationOpening = [&](const QString& clicked) {
        QSignalSpy delivered(&notifications, &NotificationController::notificationDelivered);
        notifications.sendNotificationWithTitle("Uploaded", "", {}, clicked);
        ASSERT_TRUE(waitFor([&] { return delivered.count() == 1; }));
        server.click(delivered.at(0).at(0).toUInt());
    };

    // The functions only run in the loop below. They refer to the locals above, which stay alive
    // until the test ends.
    const Opening openings[] = {
        {"an action's script, as Modify and Develop Action open it",
         [&] { ActionFileParser::processPath(script)->editScript(); }, "Could not open the script in an editor",
         script},
        {"a web link", [&] { DesktopOpener::openAddress(address); }, "Could not open " + address, address},
        {"an item in a file manager, with none on the bus",
         [&] { DesktopOpener::showInFileManager({script}, m_bus.connect("application")); },
         "Could not show Drafted.quillbin in a file manager", script},
        {"a notification's address, clicked", [&] { clickNotificationOpening(address); }, "Could not open " + address,
         address},
        {"a notification's file, clicked", [&] { clickNotificationOpening(script); }, "Could not open " + script,
         script},
        {"a mail address, as Contact Support and the Email action open one",
         [&] { EmailSharingService::openMailAddress("mailto:help@example.com"); },
         "Failed to launch your Mail application.", "mailto:help@example.com", AlertHelper::Style::Informational},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        // Removes the alert of the previous entry, so that the count of one belongs to this entry
        // alone.
        m_alerts.clear();
        opening.open();
        // The alert may come after open() has returned, so the test waits for the first one and
        // then insists that there is only one.
        ASSERT_TRUE(waitFor([&] { return !m_alerts.alerts().empty(); }));
        ASSERT_EQ(m_alerts.alerts().size(), 1u);
        const AlertHelper::Alert& alert = m_alerts.alerts().front();
        EXPECT_EQ(alert.style, opening.style);
        EXPECT_EQ(alert.title, opening.title);
        EXPECT_TRUE(alert.text().contains(opening.named)) << alert.text().toStdString();
        // xdg-open's own last word says why.
        EXPECT_TRUE(alert.message.contains(BareDesktop::kNoMethod)) << alert.message.toStdString();
    }
}

} // namespace
