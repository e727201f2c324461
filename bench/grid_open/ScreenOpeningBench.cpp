#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "CompositedDesktop.h"
#include "RoundOrder.h"
#include "RunningQuillbin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <vector>

// What a user sees: the grid opened with F3 in the real application, on a private Xvfb with a
// compositor, from the key press sent with XTest to the first change of the composited screen below
// the pointer, where the grid appears. Beside it, in turn round after round, a bare Qt program that
// grabs F3 and shows a frameless translucent 640 by 420 window with 50 painted items in the same place
// (bench_grid_floor). Each round starts both afresh: the first opening is a fresh process's, the later
// ones follow after the window closed again. 50 grid actions with cached 512 px icons, then 1,000.
// Targets: first opening at most 2 times the bare window's, later openings at most 1.5 times; the
// first opening of 1,000 items under 1 s. With --later-only it reports the later openings alone, measured
// as always (each round still opens once first), and leaves out the grid of 1,000 items.
namespace {

constexpr int kActionCount = 50;
constexpr int kLargeGridCount = 1000;
constexpr int kIconSide = 512;
constexpr int kRounds = 6;
constexpr int kLargeRounds = 2;
constexpr int kLaterOpenings = 8;
constexpr double kFirstTargetRatio = 2.0;
constexpr double kLaterTargetRatio = 1.5;
constexpr double kLargeFirstTargetMs = 1000;
constexpr int kPointerX = 640;
constexpr int kPointerY = 160;
// Below the pointer, where both windows appear.
constexpr int kWatchX = kPointerX - 150;
constexpr int kWatchY = kPointerY + 20;
constexpr int kWatchWidth = 300;
constexpr int kWatchHeight = 200;
constexpr QRect kWatched(kWatchX, kWatchY, kWatchWidth, kWatchHeight);

struct Openings
{
    double first = -1;
    std::vector<double> later;
};

// Opens and closes the window of the started program: the first opening, then the later ones.
Openings measureOpenings(CompositedScreen& screen, int laterOpenings)
{
    // The program has grabbed its key; its first frames after start-up are done.
    QThread::sleep(2);
    Openings openings;
    const QByteArray closed = screen.picture(kWatched);
    for (int opening = 0; opening <= laterOpenings; ++opening) {
        const double milliseconds = screen.timeF3ToChange(kWatched);
        if (milliseconds < 0) {
            std::fprintf(stderr, "the screen did not change after F3\n");
            return {};
        }
        if (opening == 0)
            openings.first = milliseconds;
        else
            openings.later.push_back(milliseconds);
        // The opening animation runs out before the window closes again.
        QThread::msleep(500);
        if (!screen.closeBackTo(kWatched, closed)) {
            std::fprintf(stderr, "the window did not close on F3\n");
            return {};
        }
        QThread::msleep(300);
    }
    return openings;
}

Openings measureQuillbin(CompositedScreen& screen,
                         const QProcessEnvironment& environment,
                         const QString& busAddress,
                         int laterOpenings)
{
    QProcess quillbin;
    Openings openings;
    if (RunningQuillbin::start(quillbin, environment, busAddress))
        openings = measureOpenings(screen, laterOpenings);
    else
        std::fprintf(stderr, "Quillbin did not start serving the command line\n");
    RunningQuillbin::stop(quillbin);
    return openings;
}

Openings measureFloor(CompositedScreen& screen, const QProcessEnvironment& environment, int laterOpenings)
{
    QProcess floor;
    floor.setProcessEnvironment(environment);
    floor.setStandardErrorFile(QProcess::nullDevice());
    floor.start(QStringLiteral(GRID_FLOOR_PROGRAM));
    Openings openings;
    while (!floor.canReadLine() && floor.waitForReadyRead(30000)) { }
    if (floor.readLine().trimmed() == "ready")
        openings = measureOpenings(screen, laterOpenings);
    else
        std::fprintf(stderr, "the bare grid program did not start\n");
    RunningQuillbin::stop(floor);
    return openings;
}

double medianOfLater(const std::vector<Openings>& rounds)
{
    std::vector<double> all;
    for (const Openings& round : rounds)
        all.insert(all.end(), round.later.begin(), round.later.end());
    return AlternatingRuns::median(all);
}

double medianOfFirst(const std::vector<Openings>& rounds)
{
    std::vector<double> firsts;
    for (const Openings& round : rounds)
        firsts.push_back(round.first);
    return AlternatingRuns::median(firsts);
}

// Rounds of Quillbin and the bare program in turn; false when one did not run to its measurement.
bool measureRounds(CompositedScreen& screen,
                   const QProcessEnvironment& environment,
                   const QString& busAddress,
                   int rounds,
                   int laterOpenings,
                   std::vector<Openings>* quillbin,
                   std::vector<Openings>* floor)
{
    for (int round = 0; round < rounds; ++round) {
        for (const std::size_t side : RoundOrder::of(2, static_cast<std::size_t>(round))) {
            const Openings openings = side == 0 ? measureQuillbin(screen, environment, busAddress, laterOpenings)
                                                : measureFloor(screen, environment, laterOpenings);
            if (openings.first < 0)
                return false;
            (side == 0 ? quillbin : floor)->push_back(openings);
        }
    }
    return true;
}

const char* verdict(bool met)
{
    return met ? "MET" : "NOT MET";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool laterOnly = QCoreApplication::arguments().contains(QStringLiteral("--later-only"));
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);

    CompositedDesktop desktop(QPoint(kPointerX, kPointerY));
    if (!desktop.isRunning())
        return 1;
    CompositedScreen& screen = desktop.screen();
    const QProcessEnvironment& environment = desktop.environment();
    const QString& busAddress = desktop.busAddress();

    int status = 1;
    std::vector<Openings> quillbin;
    std::vector<Openings> floor;
    std::printf("F3 to the first change of the composited screen: %d rounds of Quillbin (%d grid actions) and the "
                "bare window in turn, each a fresh process opening once and then %d more times\n",
                kRounds, kActionCount, kLaterOpenings);
    std::fflush(stdout);
    if (RunningQuillbin::writeFreshGrid(kActionCount, kIconSide)
        && measureRounds(screen, environment, busAddress, kRounds, kLaterOpenings, &quillbin, &floor)) {
        const double firstQuillbin = medianOfFirst(quillbin);
        const double firstFloor = medianOfFirst(floor);
        const double laterQuillbin = medianOfLater(quillbin);
        const double laterFloor = medianOfLater(floor);
        if (!laterOnly)
            std::printf(
                "first opening   Quillbin %7.1f ms   bare window %7.1f ms   %.2fx   target: at most %.1fx   %s\n",
                firstQuillbin, firstFloor, firstQuillbin / firstFloor, kFirstTargetRatio,
                verdict(firstQuillbin <= kFirstTargetRatio * firstFloor));
        std::printf("later openings  Quillbin %7.1f ms   bare window %7.1f ms   %.2fx   target: at most %.1fx   %s\n",
                    laterQuillbin, laterFloor, laterQuillbin / laterFloor, kLaterTargetRatio,
                    verdict(laterQuillbin <= kLaterTargetRatio * laterFloor));
        std::fflush(stdout);
        status = laterOnly ? 0 : 1;
        std::vector<Openings> large;
        std::vector<Openings> largeFloor;
        if (!laterOnly && RunningQuillbin::writeFreshGrid(kLargeGridCount, kIconSide)
            && measureRounds(screen, environment, busAddress, kLargeRounds, 1, &large, &largeFloor)) {
            const double firstLarge = medianOfFirst(large);
            std::printf("first opening with %d grid actions: %.1f ms (bare window %.1f ms)   target: under %.0f ms   "
                        "%s\n",
                        kLargeGridCount, firstLarge, medianOfFirst(largeFloor), kLargeFirstTargetMs,
                        verdict(firstLarge < kLargeFirstTargetMs));
            status = 0;
        }
    }
    return status;
}
