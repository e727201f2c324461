#include "QbRunner.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// What `qb list` shows once a first launch in a new home has run to its end, then quits.
QByteArray listAfterAFirstLaunch(const QString& busAddress, QuillbinProcess& quillbin)
{
    EXPECT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();
    const QbResult listed = runQb({"list"}, busAddress);
    EXPECT_EQ(listed.exitCode, 0) << listed.standardError.toStdString();
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
    return listed.standardOutput;
}

// A new user's home, with a Downloads folder for the default grid, and a session bus of its own.
struct NewUser
{
    TemporaryHome home;
    PrivateSessionBus bus;

    NewUser() { QDir().mkpath(home.home() + "/Downloads"); }
};

QByteArray uninterruptedFirstLaunchList()
{
    NewUser user;
    EXPECT_TRUE(user.bus.isRunning());
    QuillbinProcess quillbin(user.bus.address());
    EXPECT_TRUE(quillbin.start());
    return listAfterAFirstLaunch(user.bus.address(), quillbin);
}

struct KillMoment
{
    const char* name;
    // Milliseconds from the start, or, when negative, once start-up has finished.
    int milliseconds;
};

class FirstLaunchCrashTest : public ::testing::TestWithParam<KillMoment>
{
};

} // namespace

// A first launch killed at any moment, before or after its database exists, with its grid stored
// or not, leaves nothing the next start cannot finish: that start shows the whole default grid.
TEST_P(FirstLaunchCrashTest, TheNextStartShowsTheWholeDefaultGrid)
{
    const QByteArray expected = uninterruptedFirstLaunchList();
    ASSERT_TRUE(expected.contains("Downloads")) << expected.toStdString();

    NewUser user;
    const QString bus = user.bus.address();
    ASSERT_TRUE(user.bus.isRunning());
    {
        QuillbinProcess killed(bus);
        ASSERT_TRUE(killed.start());
        if (GetParam().milliseconds < 0)
            ASSERT_TRUE(killed.waitForLog("Start-up sequence finished")) << killed.log().toStdString();
        else
            QThread::msleep(GetParam().milliseconds);
        ASSERT_EQ(::kill(static_cast<pid_t>(killed.pid()), SIGKILL), 0);
        ASSERT_TRUE(killed.waitForExit());
    }

    QuillbinProcess restarted(bus);
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(listAfterAFirstLaunch(bus, restarted), expected);
    // Once finished, the first launch is never done again.
    QuillbinProcess again(bus);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(listAfterAFirstLaunch(bus, again), expected);
}

// Spread over a first launch's work on this machine: before the database exists, while its grid is
// being stored, and after the launch has finished.
INSTANTIATE_TEST_SUITE_P(Kills,
                         FirstLaunchCrashTest,
                         ::testing::Values(KillMoment {"At0ms", 0},
                                           KillMoment {"At25ms", 25},
                                           KillMoment {"At50ms", 50},
                                           KillMoment {"At100ms", 100},
                                           KillMoment {"At150ms", 150},
                                           KillMoment {"At200ms", 200},
                                           KillMoment {"At300ms", 300},
                                           KillMoment {"At400ms", 400},
                                           KillMoment {"At600ms", 600},
                                           KillMoment {"At800ms", 800},
                                           KillMoment {"At1000ms", 1000},
                                           KillMoment {"At1500ms", 1500},
                                           KillMoment {"At2000ms", 2000},
                                           KillMoment {"At3000ms", 3000},
                                           KillMoment {"AfterStartUp", -1}),
                         [](const auto& info) { return std::string(info.param.name); });
