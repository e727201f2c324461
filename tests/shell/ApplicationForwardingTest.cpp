#include "bus/BusNames.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>

#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString kService = QLatin1String(ApplicationInstanceNames::service);

// The process id of the name's owner on the bus; 0 while nobody owns it.
uint ownerPid(QDBusConnection& observer)
{
    const QDBusReply<uint> pid = observer.interface()->servicePid(kService);
    return pid.isValid() ? pid.value() : 0;
}

struct Forwarding
{
    const char* name;
    QStringList arguments; // "%W" stands for the second start's working directory
    QString expectedLine;
};

class ApplicationForwardingTest : public ::testing::TestWithParam<Forwarding>
{
};

} // namespace

// A later start hands its arguments to the running Quillbin, made absolute against its own working
// directory, and ends with success; the running one opens them once its launch has finished.
TEST_P(ApplicationForwardingTest, SecondStartHandsItsArgumentsToTheRunningOne)
{
    const Forwarding& forwarding = GetParam();
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection observer = bus.connect("observer");
    const QString workingDirectory = home.home() + "/Downloads";
    ASSERT_TRUE(QDir().mkpath(workingDirectory));

    QuillbinProcess first(bus.address());
    // The forwarded action files are not there: the installer says so.
    first.allowWarning("Error unzipping action bundle");
    first.allowWarning("Error reading file at");
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(waitFor([&] { return ownerPid(observer) != 0 || !first.isRunning(); }));
    ASSERT_EQ(ownerPid(observer), first.pid()) << first.log().toStdString();

    QStringList arguments;
    for (const QString& argument : forwarding.arguments)
        arguments.append(QString(argument).replace("%W", workingDirectory));
    QuillbinProcess second(bus.address());
    second.setWorkingDirectory(workingDirectory);
    ASSERT_TRUE(second.start(arguments));
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0) << second.log().toStdString();

    const QString expected = QString(forwarding.expectedLine).replace("%W", workingDirectory);
    EXPECT_TRUE(first.waitForLog(expected)) << first.log().toStdString();
    EXPECT_TRUE(first.isRunning());
    EXPECT_EQ(ownerPid(observer), first.pid());
    EXPECT_TRUE(first.terminate()) << first.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Starts,
    ApplicationForwardingTest,
    ::testing::Values(Forwarding {"RelativeFile", {"Sorter.quillbin"}, "Opening file %W/Sorter.quillbin"},
                      Forwarding {"FileURL", {"file://%W/My%20Action.qbbundle"}, "Opening file %W/My Action.qbbundle"},
                      Forwarding {"SchemeURL", {"quillbin://openviashare"}, "Opening URL quillbin://openviashare"},
                      Forwarding {"Reopen", {}, "Reopening"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two starts at the same moment settle on one running Quillbin, which owns the name and opens the
// other start's file as well as its own.
TEST(ApplicationInstanceRaceTest, TwoSimultaneousStartsLeaveOneRunning)
{
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        TemporaryHome home;
        PrivateSessionBus bus;
        ASSERT_TRUE(bus.isRunning());
        QDBusConnection observer = bus.connect("observer");

        QuillbinProcess a(bus.address());
        QuillbinProcess b(bus.address());
        a.setWorkingDirectory(home.home());
        b.setWorkingDirectory(home.home());
        ASSERT_TRUE(a.start({"a.quillbin"}));
        ASSERT_TRUE(b.start({"b.quillbin"}));

        ASSERT_TRUE(waitFor([&] { return !a.isRunning() || !b.isRunning(); }));
        QuillbinProcess& winner = a.isRunning() ? a : b;
        QuillbinProcess& loser = a.isRunning() ? b : a;
        const QString winnerFile = home.home() + (&winner == &a ? "/a.quillbin" : "/b.quillbin");
        const QString loserFile = home.home() + (&loser == &a ? "/a.quillbin" : "/b.quillbin");

        ASSERT_TRUE(winner.isRunning()) << a.log().toStdString() << b.log().toStdString();
        EXPECT_EQ(loser.exitCode(), 0) << loser.log().toStdString();
        EXPECT_EQ(ownerPid(observer), winner.pid());
        EXPECT_TRUE(winner.waitForLog("Opening file " + loserFile)) << winner.log().toStdString();
        EXPECT_TRUE(winner.waitForLog("Opening file " + winnerFile)) << winner.log().toStdString();
        EXPECT_TRUE(winner.isRunning());
        EXPECT_FALSE(loser.isRunning());
        EXPECT_TRUE(winner.terminate()) << winner.log().toStdString();
    }
}

namespace {

struct MissingBus
{
    const char* name;
    bool unreachableAddress; // else no address at all
};

class ApplicationWithoutBusTest : public ::testing::TestWithParam<MissingBus>
{
};

} // namespace

// Without a session bus Quillbin says so once, runs alone and still opens its own file after launch.
TEST_P(ApplicationWithoutBusTest, RunsAloneAndOpensItsOwnArguments)
{
    TemporaryHome home;
    const QString address = GetParam().unreachableAddress ? "unix:path=" + home.root() + "/no-bus" : QString();
    QuillbinProcess quillbin(address);
    quillbin.setWorkingDirectory(home.home());
    ASSERT_TRUE(quillbin.start({"Sorter.quillbin"}));

    EXPECT_TRUE(quillbin.waitForLog("Opening file " + home.home() + "/Sorter.quillbin"))
        << quillbin.log().toStdString();
    ASSERT_TRUE(quillbin.isRunning()) << quillbin.log().toStdString();
    EXPECT_EQ(quillbin.log().count("No session bus"), 1) << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Buses,
                         ApplicationWithoutBusTest,
                         ::testing::Values(MissingBus {"NoAddress", false}, MissingBus {"UnreachableAddress", true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct StartWhileQuitting
{
    const char* name;
    QStringList arguments;
    QString expectedLine; // "%H" stands for the home folder, the second start's working directory
};

class StartWhileQuittingTest : public ::testing::TestWithParam<StartWhileQuitting>
{
};

} // namespace

// A start while the running Quillbin is slow to quit (it no longer takes arguments but still owns the
// name) waits for it to end, then runs in its place with its own arguments.
TEST_P(StartWhileQuittingTest, WaitsForTheQuittingOneAndRunsInItsPlace)
{
    const StartWhileQuitting& start = GetParam();
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection observer = bus.connect("observer");
    const QString gate = home.root() + "/quit-gate";
    ASSERT_TRUE(QDir().mkpath(gate));

    QuillbinProcess first(bus.address());
    first.setEnvironmentVariable("LD_PRELOAD", QUILLBIN_TEST_HELPERS_DIR "/quit_gate.so");
    first.setEnvironmentVariable("QUILLBIN_TEST_QUIT_GATE", gate);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForLog("Start-up sequence finished")) << first.log().toStdString();
    ASSERT_EQ(ownerPid(observer), first.pid());
    ASSERT_EQ(::kill(static_cast<pid_t>(first.pid()), SIGTERM), 0);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(gate + "/reached") || !first.isRunning(); }));
    ASSERT_TRUE(first.isRunning()) << first.log().toStdString();
    ASSERT_EQ(ownerPid(observer), first.pid());

    QuillbinProcess second(bus.address());
    second.setWorkingDirectory(home.home());
    ASSERT_TRUE(second.start(start.arguments));
    EXPECT_TRUE(second.waitForLog("Waiting for the Quillbin that is quitting to end")) << second.log().toStdString();
    EXPECT_TRUE(second.isRunning()) << second.log().toStdString();

    QFile open(gate + "/open");
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    open.close();
    ASSERT_TRUE(first.waitForExit());
    EXPECT_EQ(first.exitCode(), 0) << first.log().toStdString();
    EXPECT_TRUE(second.waitForLog(QString(start.expectedLine).replace("%H", home.home())))
        << second.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return ownerPid(observer) == second.pid(); })) << second.log().toStdString();
    EXPECT_TRUE(second.terminate()) << second.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Starts,
    StartWhileQuittingTest,
    ::testing::Values(StartWhileQuitting {"File", {"Sorter.quillbin"}, "Opening file %H/Sorter.quillbin"},
                      StartWhileQuitting {
                          "SchemeURL", {"quillbin://openviashare"}, "Opening URL quillbin://openviashare"},
                      StartWhileQuitting {"NoArguments", {}, "Start-up sequence finished"}),
    [](const auto& info) { return std::string(info.param.name); });

// A start while the running Quillbin is stopped (not quitting: it keeps the name and answers nothing)
// tells the user, and what it was given is opened by the running one once it runs again, once.
TEST(StartWhileStoppedTest, TellsTheUserAndTheFileIsOpenedWhenTheRunningOneResumes)
{
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection observer = bus.connect("observer");
    FakeNotificationServer notifications(bus.connect("notifications"));
    ASSERT_TRUE(notifications.isRegistered());

    QuillbinProcess first(bus.address());
    // The stopped start's calls arrive after it has gone, when no one can say whose they were.
    first.allowWarning("Refused arguments from");
    first.allowWarning("Error unzipping action bundle");
    first.allowWarning("Error reading file at");
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForLog("Start-up sequence finished")) << first.log().toStdString();
    ASSERT_EQ(ownerPid(observer), first.pid());
    ASSERT_EQ(::kill(static_cast<pid_t>(first.pid()), SIGSTOP), 0);

    QuillbinProcess second(bus.address());
    second.allowWarning("The running Quillbin did not answer");
    second.setWorkingDirectory(home.home());
    ASSERT_TRUE(second.start({"Sorter.quillbin"}));
    const bool ended = waitFor([&] { return !second.isRunning(); }, 120000);
    ::kill(static_cast<pid_t>(first.pid()), SIGCONT);
    ASSERT_TRUE(ended) << second.log().toStdString();
    EXPECT_EQ(second.exitCode(), 1) << second.log().toStdString();
    // The running one may have told the user something of its own at its start.
    QStringList told;
    for (const FakeNotificationServer::Call& call : notifications.calls()) {
        if (call.summary == "Quillbin is not responding")
            told.append(call.body);
    }
    EXPECT_EQ(told, QStringList {"Sorter.quillbin will be opened when Quillbin responds again."})
        << second.log().toStdString();

    const QString opened = "Opening file " + home.home() + "/Sorter.quillbin";
    EXPECT_TRUE(first.waitForLog(opened)) << first.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return QDir(home.supportFolder() + "/Pending Starts").isEmpty(); }));
    EXPECT_TRUE(first.terminate()) << first.log().toStdString();
    EXPECT_EQ(first.log().count(opened), 1) << first.log().toStdString();
}
