/*
 * Starts the application with a new home on a bus of its own and runs `qb list` as soon as the
 * service name appears there, which a watcher on a separate connection reports. The tool's result
 * is held until the application has logged the end of its start-up and quit, and is judged only
 * then.
 */
#include "QbRunner.h"
#include "bus/BusNames.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

constexpr int kRounds = 3;

// A tool started the moment a first launch takes the bus name is answered once the launch has
// finished, never told that Quillbin cannot be reached.
TEST(EarlyRequestTest, ARequestWhileTheFirstLaunchRunsIsAnswered)
{
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        TemporaryHome home;
        PrivateSessionBus bus;
        ASSERT_TRUE(busStarted(bus.address()));
        // Qt hands back the existing connection when a name is used again, so every round takes a
        // new one.
        const QString connectionName = "early-request-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QbResult result;
        {
            const QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), connectionName);
            QDBusServiceWatcher watcher(CmdLineBridgeNames::service, connection,
                                        QDBusServiceWatcher::WatchForRegistration);
            bool owned = false;
            QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&owned] { owned = true; });

            QuillbinProcess application(bus.address());
            ASSERT_TRUE(application.start());
            // An application that exits early ends the wait too, so the check below fails at once
            // with its log.
            ASSERT_TRUE(waitFor([&] { return owned || !application.isRunning(); }, 30000));
            ASSERT_TRUE(application.isRunning()) << application.log().toStdString();
            result = runQb({"list"}, bus.address());
            EXPECT_TRUE(application.waitForLog("Start-up sequence finished")) << application.log().toStdString();
            EXPECT_TRUE(application.terminate()) << application.log().toStdString();
        }
        // Qt closes a named connection only when no handle to it is left, so the handle and the
        // watcher go out of scope first.
        QDBusConnection::disconnectFromBus(connectionName);

        EXPECT_EQ(result.exitCode, 0) << result.standardOutput.toStdString();
        EXPECT_TRUE(result.standardOutput.startsWith("\nAvailable Quillbin Actions:\n"))
            << result.standardOutput.toStdString();
        EXPECT_EQ(result.standardError.toStdString(), "");
    }
}

} // namespace
