/*
 * Runs the application on a display with a window manager and makes one action fail twice, to
 * check through the application's log which alerts it shows. The home, with its grid and a file
 * that is no picture, is prepared before the application starts. Each failure is then provoked
 * from the command line over the same bus, and the alerts are counted as they gather in the log.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// If the parent folder can't be made, opening the file fails too, so the result covers both steps;
// a short write also counts as failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

using NoNotificationServerTest = SessionBusTest;

// On a desktop with a window manager but no notification server, a failed run is shown in an alert
// that says what its notification would have said, and the first one comes with the news, said once,
// that notifications are not available.
TEST_F(NoNotificationServerTest, EachFailureIsShownInAnAlertAndTheMissingServerIsToldOnce)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    WindowManager windowManager(display);
    ASSERT_TRUE(windowManager.isRunning());
    TemporaryHome home;
    const QString picture = home.root() + "/files/not a picture.png";
    ASSERT_TRUE(writeFile(picture, "plain words, no picture"));
    ASSERT_TRUE(PreparedHome::writeGrid(home,
                                        {{"Resize",
                                          "Resize Images",
                                          {{"output_format", "1"},
                                           {"output_width", "10"},
                                           {"keep_originals", "1"},
                                           {"output_quality", "100"},
                                           {"output_folder_option", "0"}}}}));
    ApplicationUnderTest application(m_bus.address());
    application.useX11Display(display.name());
    application.withoutNotificationServer();
    application.allowWarning("UNUserNotificationCenter add notification error");
    ASSERT_TRUE(application.start()) << application.log().toStdString();
    // Asks the bus itself whether the notification name has an owner, since with a server present
    // the alerts would prove nothing.
    ASSERT_FALSE(QDBusConnection::connectToBus(m_bus.address(), "look")
                     .interface()
                     ->isServiceRegistered("org.freedesktop.Notifications")
                     .value());
    QDBusConnection::disconnectFromBus("look");

    // Counts over the whole log so far, so the number grows with the runs: 1 after the first
    // failure, 2 after the second.
    const auto alertsTitled = [&](const QString& title) {
        return application.log().count("Showing the alert \"" + title + "\"");
    };
    for (int run = 1; run <= 2; ++run) {
        const QbResult result = runQb({"run", "Resize", "dragged", picture}, m_bus.address());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardOutput.startsWith("Error: No image could be resized"))
            << result.standardOutput.toStdString();
        EXPECT_TRUE(waitFor([&] { return alertsTitled("Resize Images Failed") == run; }))
            << application.log().toStdString();
    }
    // Checked after both runs, so a notice repeated by the second failure would make the count 2.
    EXPECT_EQ(alertsTitled("Notifications are not available"), 1) << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
