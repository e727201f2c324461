#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "PaintCounter.h"
#include "ParkedStacks.h"
#include "ProcessMemory.h"
#include "RoundOrder.h"
#include "SpinUntil.h"
#include "engine/database/GridDatabase.h"
#include "grid/controller/GridController.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/window/GridWindow.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <vector>

// The grid opened with many parked Drop Bar stacks, beside the same installation with no stack, each
// in a process of its own started in turn round after round, on the offscreen platform: the first
// opening (which builds the grid: an icon for every stack) from openGrid to the first painted frame,
// and the resident memory the process gained from before the opening until a few seconds after it.
// Target: each stack adds at most 0.1 ms to the opening and 4 KiB to the memory it costs, at 1,000
// and at 10,000 stacks.
using ParkedStacks::kHomeCount;
using ParkedStacks::kStackCounts;

namespace {

constexpr int kRounds = 3;
constexpr int kWarmupRounds = 1;
constexpr int kSettleMilliseconds = 3000;
constexpr int kWaitMilliseconds = 300000;
const QString kOpenArgument = QStringLiteral("--open-once");

void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kSettleMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// In the process started for one home: the grid as the application makes it, opened once. Prints
// "<milliseconds> <MiB gained>" on standard output.
int openOnce()
{
    UserDefaults::standardUserDefaults().registerDefaultsFromFile(
        ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist")));
    if (!GridDatabase::sharedGridDatabase().loadDatabase()) {
        std::fprintf(stderr, "the grid database could not be read\n");
        return 1;
    }
    // The stacks are loaded before the grid is made, as at the application's start.
    DropbarController::sharedDropbarController();
    GridController controller(nullptr, nullptr);
    controller.deferFirstBuildUntilShown();
    controller.prepareGrid();
    settle();
    // The first opening makes the window, as in the application: its view's paints are counted
    // from the application's events, whichever window it is in.
    PaintCounter counter(QStringLiteral("gridView"));
    QCoreApplication::instance()->installEventFilter(&counter);
    const double before = ProcessMemory::statusMiB(QStringLiteral("self"), "VmRSS");
    QElapsedTimer timer;
    timer.start();
    controller.openGrid();
    if (!spinUntil([&] { return counter.paints > 0; }, kWaitMilliseconds)) {
        std::fprintf(stderr, "the grid window was never painted\n");
        return 1;
    }
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    settle();
    const double after = ProcessMemory::statusMiB(QStringLiteral("self"), "VmRSS");
    std::printf("%.1f %.1f\n", milliseconds, after - before);
    return 0;
}

struct Opening
{
    double ms = -1;
    double gainedMiB = -1;
};

Opening measuredOpening(const QProcessEnvironment& environment)
{
    QProcess bench;
    bench.setProcessEnvironment(environment);
    bench.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bench.start(QCoreApplication::applicationFilePath(), {kOpenArgument});
    Opening opening;
    if (!bench.waitForFinished(kWaitMilliseconds) || bench.exitCode() != 0) {
        bench.kill();
        bench.waitForFinished();
        return opening;
    }
    const QList<QByteArray> figures = bench.readAllStandardOutput().simplified().split(' ');
    if (figures.size() == 2) {
        opening.ms = figures.at(0).toDouble();
        opening.gainedMiB = figures.at(1).toDouble();
    }
    return opening;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QUILLBIN_SHARE_DIR"))
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().contains(kOpenArgument))
        return openOnce();

    // Each home points the environment at itself when made; the environment is taken from it then.
    std::vector<std::unique_ptr<BenchHome>> homes;
    std::vector<QProcessEnvironment> environments;
    for (const int count : kStackCounts) {
        homes.push_back(std::make_unique<BenchHome>());
        if (!ParkedStacks::prepareHome(count)) {
            std::fprintf(stderr, "the home with %d stacks could not be prepared\n", count);
            return 1;
        }
        environments.push_back(QProcessEnvironment::systemEnvironment());
    }

    std::printf("The grid's first opening and the memory it takes, %d rounds of %zu homes in turn after a warm-up\n",
                kRounds, kHomeCount);
    std::fflush(stdout);
    std::vector<double> openingMs[kHomeCount];
    std::vector<double> gainedMiB[kHomeCount];
    for (int round = -kWarmupRounds; round < kRounds; ++round) {
        for (const std::size_t home : RoundOrder::of(kHomeCount, static_cast<std::size_t>(round + kWarmupRounds))) {
            const Opening opening = measuredOpening(environments[home]);
            if (opening.ms < 0) {
                std::fprintf(stderr, "the grid with %d stacks did not open\n", kStackCounts[home]);
                return 1;
            }
            std::printf("  %s, %5d stacks: opening %8.1f ms, memory %+7.1f MiB\n",
                        round < 0 ? "warm-up" : qPrintable(QStringLiteral("round %1").arg(round + 1)),
                        kStackCounts[home], opening.ms, opening.gainedMiB);
            std::fflush(stdout);
            if (round < 0)
                continue;
            openingMs[home].push_back(opening.ms);
            gainedMiB[home].push_back(opening.gainedMiB);
        }
    }

    ParkedStacks::reportPerStack("memory", gainedMiB, "opening", openingMs, "grid with parked stacks");
    return 0;
}
