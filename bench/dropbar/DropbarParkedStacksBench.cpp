#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "ParkedStacks.h"
#include "ProcessMemory.h"
#include "RoundOrder.h"
#include "RunningQuillbin.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

// The real Quillbin started on the offscreen platform with many parked Drop Bar stacks, each a file
// with its thumbnail on disk, beside the same installation with no stack, started in turn round after
// round: the time from the start of its process to the end of its start-up sequence (the log line that
// marks it), and its resident memory once it has been idle for a while. The grid is not opened, so no
// thumbnail is drawn.
// Target: each stack adds at most 4 KiB of resident memory and 0.1 ms of start-up to the installation
// without stacks, at 1,000 and at 10,000 stacks.
using ParkedStacks::kHomeCount;
using ParkedStacks::kStackCounts;

namespace {

constexpr int kRounds = 3;
// The first starts read every library from disk; they are not counted.
constexpr int kWarmupRounds = 1;
constexpr int kIdleSeconds = 5;
constexpr int kWaitMilliseconds = 120000;
const QByteArray kFinishedMark = "Start-up sequence finished";

QProcessEnvironment launchEnvironment(const QString& busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillbin.shell.info=true"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

struct Launch
{
    double startMs = -1;
    double idleMiB = -1;
};

Launch measuredLaunch(const QProcessEnvironment& environment)
{
    QProcess quillbin;
    quillbin.setProcessEnvironment(environment);
    quillbin.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    quillbin.start(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"), {});
    QByteArray log;
    bool finished = false;
    while (!finished && quillbin.waitForReadyRead(kWaitMilliseconds)) {
        log += quillbin.readAllStandardError();
        finished = log.contains(kFinishedMark);
    }
    Launch launch;
    if (finished) {
        launch.startMs = double(timer.nsecsElapsed()) / 1e6;
        QThread::sleep(kIdleSeconds);
        launch.idleMiB = ProcessMemory::statusMiB(QString::number(quillbin.processId()), "VmRSS");
    } else {
        std::fprintf(stderr, "Quillbin never finished its start-up:\n%s\n", log.constData());
    }
    ::kill(static_cast<pid_t>(quillbin.processId()), SIGTERM);
    if (!quillbin.waitForFinished(kWaitMilliseconds))
        quillbin.kill();
    quillbin.waitForFinished();
    return launch;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QUILLBIN_SHARE_DIR"))
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    // The thumbnails are painted with text, which needs the fonts of a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QProcess bus;
    const QString busAddress = RunningQuillbin::startPrivateBus(bus);
    if (busAddress.isEmpty()) {
        std::fprintf(stderr, "no private session bus could be started (dbus-daemon)\n");
        return 1;
    }

    // Each home points the environment at itself when made; the environment is taken from it then.
    std::vector<std::unique_ptr<BenchHome>> homes;
    std::vector<QProcessEnvironment> environments;
    for (const int count : kStackCounts) {
        homes.push_back(std::make_unique<BenchHome>());
        if (!ParkedStacks::prepareHome(count)) {
            std::fprintf(stderr, "the home with %d stacks could not be prepared\n", count);
            return 1;
        }
        environments.push_back(launchEnvironment(busAddress));
    }

    std::printf("Start-up and idle resident memory after %d s, %d rounds of %zu homes in turn after a warm-up\n",
                kIdleSeconds, kRounds, kHomeCount);
    std::fflush(stdout);
    std::vector<double> startMs[kHomeCount];
    std::vector<double> idleMiB[kHomeCount];
    for (int round = -kWarmupRounds; round < kRounds; ++round) {
        for (const std::size_t home : RoundOrder::of(kHomeCount, static_cast<std::size_t>(round + kWarmupRounds))) {
            const Launch launch = measuredLaunch(environments[home]);
            if (launch.startMs < 0)
                return 1;
            std::printf("  %s, %5d stacks: start-up %8.1f ms, idle %7.1f MiB\n",
                        round < 0 ? "warm-up" : qPrintable(QStringLiteral("round %1").arg(round + 1)),
                        kStackCounts[home], launch.startMs, launch.idleMiB);
            std::fflush(stdout);
            if (round < 0)
                continue;
            startMs[home].push_back(launch.startMs);
            idleMiB[home].push_back(launch.idleMiB);
        }
    }
    bus.terminate();
    bus.waitForFinished(kWaitMilliseconds);

    ParkedStacks::reportPerStack("idle", idleMiB, "start-up", startMs, "parked stacks");
    return 0;
}
