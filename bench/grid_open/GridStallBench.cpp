#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "CompositedDesktop.h"
#include "MainLoopProbe.h"
#include "RunningQuillbin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

// The main loop of the real application while a grid of 1,000 actions with real icons opens with F3,
// stays open until every icon it shows is painted, and closes with F3 again, on a private Xvfb with a
// compositor: the longest time its main thread could not answer (MainLoopProbe), beside the same probe
// against the same application idle just before, in turn. Each round starts the application afresh on
// a fresh grid (no small copies of the icons yet) and opens it twice: the first opening, which builds
// the grid and makes its icons' copies, and a later one. Also the time from F3 until every icon shown is
// painted: the last change of the composited screen before it stays still for 1.5 s.
// Target: every stall under 50 ms.
namespace {

constexpr int kActionCount = 1000;
constexpr int kIconSide = 512;
constexpr int kRounds = 3;
constexpr double kStallTargetMs = 50;
constexpr int kIdleMilliseconds = 1500;
constexpr int kStillMilliseconds = 1500;
constexpr int kLookEveryMilliseconds = 20;
// What the closing leaves to later turns (the window leaving the screen) is measured with it.
constexpr int kAfterClosingMilliseconds = 500;
constexpr int kLimitMilliseconds = 60000;
constexpr QPoint kPointer(640, 160);

struct Opening
{
    MainLoopProbe::Span idle;
    MainLoopProbe::Span opening;
    MainLoopProbe::Span closing;
    // From F3 to the last change of the screen; -1 when the grid never showed or never closed.
    double paintedMilliseconds = -1;
};

// Milliseconds from F3 to the last change of the screen before it stayed still; -1 when it did not
// change or never stayed still.
double timeF3ToLastChange(CompositedScreen& screen)
{
    const QRect whole = screen.wholeScreen();
    QByteArray shown = screen.picture(whole);
    QElapsedTimer timer;
    timer.start();
    screen.pressF3();
    double lastChange = -1;
    while (timer.elapsed() < kLimitMilliseconds) {
        QThread::msleep(kLookEveryMilliseconds);
        QByteArray now = screen.picture(whole);
        const double at = double(timer.nsecsElapsed()) / 1e6;
        if (now != shown) {
            shown = std::move(now);
            lastChange = at;
        } else if (lastChange >= 0 && at - lastChange >= kStillMilliseconds) {
            return lastChange;
        }
    }
    return -1;
}

// The application answers once its launch has ended, after it grabbed its key; its first frames after
// start-up are done a little later.
bool waitUntilAnswering(MainLoopProbe& probe)
{
    QElapsedTimer timer;
    timer.start();
    while (probe.take().answers == 0) {
        if (timer.elapsed() > kLimitMilliseconds)
            return false;
        QThread::msleep(100);
    }
    QThread::sleep(1);
    return true;
}

Opening measureOpening(CompositedScreen& screen, MainLoopProbe& probe)
{
    Opening opening;
    probe.take();
    QThread::msleep(kIdleMilliseconds);
    opening.idle = probe.take();
    const QByteArray closed = screen.picture(screen.wholeScreen());
    const double painted = timeF3ToLastChange(screen);
    opening.opening = probe.take();
    if (painted < 0 || !screen.closeBackTo(screen.wholeScreen(), closed))
        return opening;
    QThread::msleep(kAfterClosingMilliseconds);
    opening.closing = probe.take();
    opening.paintedMilliseconds = painted;
    return opening;
}

// The first and a later opening of a freshly started application on a fresh grid; empty when it did
// not start or its grid did not open and close.
std::vector<Opening>
measureRound(CompositedScreen& screen, const QProcessEnvironment& environment, const QString& busAddress)
{
    std::vector<Opening> openings;
    QProcess quillbin;
    if (!RunningQuillbin::writeFreshGrid(kActionCount, kIconSide)
        || !RunningQuillbin::start(quillbin, environment, busAddress)) {
        std::fprintf(stderr, "Quillbin did not start serving the command line\n");
        RunningQuillbin::stop(quillbin);
        return {};
    }
    {
        MainLoopProbe probe(busAddress, quillbin.processId());
        if (!waitUntilAnswering(probe)) {
            std::fprintf(stderr, "Quillbin's main thread never answered on the bus\n");
            RunningQuillbin::stop(quillbin);
            return {};
        }
        for (int index = 0; index < 2; ++index) {
            openings.push_back(measureOpening(screen, probe));
            if (openings.back().paintedMilliseconds < 0) {
                std::fprintf(stderr, "the grid did not open and close on F3\n");
                openings.clear();
                break;
            }
        }
    }
    RunningQuillbin::stop(quillbin);
    return openings;
}

void printSpan(const char* what, const MainLoopProbe::Span& span)
{
    std::printf("  %-15s longest stall %7.1f ms (main thread ran %6.1f ms of it), %5d answers, %d failed\n", what,
                span.longestMilliseconds, span.busyMilliseconds, span.answers, span.failures);
}

double longest(const std::vector<std::vector<Opening>>& rounds, std::size_t index, MainLoopProbe::Span Opening::*span)
{
    double worst = 0;
    for (const std::vector<Opening>& round : rounds)
        worst = std::max(worst, (round[index].*span).longestMilliseconds);
    return worst;
}

double medianPainted(const std::vector<std::vector<Opening>>& rounds, std::size_t index)
{
    std::vector<double> painted;
    for (const std::vector<Opening>& round : rounds)
        painted.push_back(round[index].paintedMilliseconds);
    return AlternatingRuns::median(painted);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);

    CompositedDesktop desktop(kPointer);
    if (!desktop.isRunning())
        return 1;
    CompositedScreen& screen = desktop.screen();
    const QProcessEnvironment& environment = desktop.environment();
    const QString& busAddress = desktop.busAddress();

    std::printf("Main-loop stalls of Quillbin while a grid of %d actions opens with F3, is painted and closes: %d "
                "rounds, each a fresh process on a fresh grid opening it twice, each opening after %d ms of the "
                "same probe against the idle application\n",
                kActionCount, kRounds, kIdleMilliseconds);
    std::fflush(stdout);
    std::vector<std::vector<Opening>> rounds;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Opening> openings = measureRound(screen, environment, busAddress);
        if (openings.empty())
            break;
        std::printf("round %d\n", round + 1);
        for (std::size_t index = 0; index < openings.size(); ++index) {
            const Opening& opening = openings[index];
            std::printf(" %s opening: every icon shown painted %.0f ms after F3\n", index == 0 ? "first" : "later",
                        opening.paintedMilliseconds);
            printSpan("idle before", opening.idle);
            printSpan("opening", opening.opening);
            printSpan("closing", opening.closing);
        }
        std::fflush(stdout);
        rounds.push_back(std::move(openings));
    }
    int status = 1;
    if (rounds.size() == std::size_t(kRounds)) {
        double idle = 0;
        double stall = 0;
        for (std::size_t index = 0; index < 2; ++index) {
            idle = std::max(idle, longest(rounds, index, &Opening::idle));
            stall = std::max(
                {stall, longest(rounds, index, &Opening::opening), longest(rounds, index, &Opening::closing)});
        }
        std::printf("longest stall, worst of %d rounds: first opening %.1f ms, its closing %.1f ms, later opening "
                    "%.1f ms, its closing %.1f ms; idle application %.1f ms   target: under %.0f ms   %s\n",
                    kRounds, longest(rounds, 0, &Opening::opening), longest(rounds, 0, &Opening::closing),
                    longest(rounds, 1, &Opening::opening), longest(rounds, 1, &Opening::closing), idle, kStallTargetMs,
                    stall < kStallTargetMs ? "MET" : "NOT MET");
        std::printf(
            "F3 until every icon shown of the %d is painted, median: first opening %.0f ms, later opening %.0f ms\n",
            kActionCount, medianPainted(rounds, 0), medianPainted(rounds, 1));
        status = 0;
    }
    return status;
}
