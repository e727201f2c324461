#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "ColdIcons.h"
#include "CompositedDesktop.h"
#include "RoundOrder.h"
#include "RunningQuillbin.h"
#include "ThemeIcons.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <vector>

// What a user sees: the grid opened with F3 in the real application, on a private Xvfb with a
// compositor, a window manager (openbox) and a panel whose system tray (trayer) holds the
// application's tray icon, so that the grid opens under the tray icon. The grid holds 50 actions whose
// icons are real pictures of varied content at 512 px (the Adwaita theme's), stored as a user's own.
// Beside it, in turn round after round, a bare Qt program with a tray icon that grabs F3 and shows a
// translucent window of the grid's size under its tray icon, with the same opening animation, painting
// the same 50 files decoded and scaled to the grid's icon size (bench_grid_floor). Like the grid, it
// shows its first frame at once, with the cells of icons still being decoded empty, and paints each
// icon as it arrives: the first change of both is that of a window without its icons yet, and every
// icon painted includes the decoding for both. Each round starts both afresh, and their first opening
// is a new user's: no small copies of the icons made yet, and the icon files out of the page cache. The
// later openings follow after the window closed again, warm.
//
// Two moments of each opening, from the key press sent with XTest: the first change of the composited
// screen under the tray icon, and the moment every shown icon is painted. The latter is the last change
// of the screen below the panel, where both windows open, before it stays still for a second: an icon
// still to be decoded shows as an empty cell and is painted later, which changes the screen again, so
// the screen at rest holds every icon. It needs no knowledge of where the icons lie, and both windows
// run the same 200 ms opening animation, which falls on both alike.
//
// Then 1,000 grid actions (every picture of the theme in turn) beside the same bare window of 50.
// Targets: first opening at most 2 times the bare window's, later openings at most 1.5 times, for both
// moments; the first change of the first opening of 1,000 items under 1 s. With --later-only it reports
// the later openings alone, measured as always (each round still opens once first), and leaves out the
// grid of 1,000 items.
namespace {

constexpr int kActionCount = 50;
constexpr int kLargeGridCount = 1000;
constexpr int kRounds = 6;
constexpr int kLargeRounds = 2;
constexpr int kLaterOpenings = 8;
constexpr double kFirstTargetRatio = 2.0;
constexpr double kLaterTargetRatio = 1.5;
constexpr double kLargeFirstTargetMs = 1000;
constexpr int kStillMilliseconds = 1000;
// Out of the way of both windows, so that no hovered item changes what they show.
constexpr QPoint kPointer(100, 1000);

struct Openings
{
    CompositedScreen::Opening first;
    std::vector<CompositedScreen::Opening> later;
    // The icon files as they left the page cache before the first opening.
    ColdIcons::Dropped dropped;
};

// Where both windows open: under the tray icon at the right end of the panel, and the part of the
// screen their windows may cover below the panel.
struct Areas
{
    QRect underTrayIcon;
    QRect below;
};

Areas areasOf(const QRect& screen)
{
    const int top = screen.top() + RunningQuillbin::kPanelHeight;
    return {QRect(screen.right() + 1 - 300, top, 300, 200), QRect(screen.right() + 1 - 900, top, 900, 800)};
}

// Opens and closes the window of the started program: the first opening, with the icon files dropped
// from the page cache just before it, then the later ones.
Openings measureOpenings(CompositedDesktop& desktop, int laterOpenings, const char* program)
{
    CompositedScreen& screen = desktop.screen();
    if (!desktop.waitForTrayIcon()) {
        std::fprintf(stderr, "%s: no tray icon showed\n", program);
        return {};
    }
    // The program has grabbed its key; its first frames after start-up are done.
    QThread::sleep(2);
    const Areas areas = areasOf(screen.wholeScreen());
    const QByteArray closed = screen.picture(areas.below);
    Openings openings;
    openings.dropped = ColdIcons::dropFromPageCache(RunningQuillbin::supportFolder());
    for (int opening = 0; opening <= laterOpenings; ++opening) {
        const CompositedScreen::Opening measured
            = screen.timeF3ToStill(areas.underTrayIcon, areas.below, kStillMilliseconds);
        if (measured.lastChange < 0) {
            std::fprintf(stderr, "%s, opening %d: %s\n", program, opening + 1,
                         measured.firstChange < 0 ? "the screen did not change after F3"
                                                  : "the screen never stayed still");
            return {};
        }
        if (opening == 0)
            openings.first = measured;
        else
            openings.later.push_back(measured);
        if (!screen.closeBackTo(areas.below, closed)) {
            std::fprintf(stderr, "%s, opening %d: the window did not close on F3\n", program, opening + 1);
            return {};
        }
        QThread::msleep(300);
    }
    return openings;
}

// The stopped program's icon has left the tray, so that the next program's opens under its own.
bool emptiedTray(CompositedDesktop& desktop, const char* program)
{
    if (desktop.waitForEmptyTray())
        return true;
    std::fprintf(stderr, "%s stopped but its tray icon stayed\n", program);
    return false;
}

Openings measureQuillbin(CompositedDesktop& desktop, int laterOpenings)
{
    QProcess quillbin;
    Openings openings;
    if (!ColdIcons::removeShownCopies(RunningQuillbin::supportFolder()))
        std::fprintf(stderr, "the small copies of the icons could not be removed\n");
    else if (RunningQuillbin::start(quillbin, desktop.environment(), desktop.busAddress()))
        openings = measureOpenings(desktop, laterOpenings, "Quillbin");
    else
        std::fprintf(stderr, "Quillbin did not start serving the command line\n");
    RunningQuillbin::stop(quillbin);
    return emptiedTray(desktop, "Quillbin") ? openings : Openings {};
}

Openings measureFloor(CompositedDesktop& desktop, int laterOpenings)
{
    QStringList files;
    for (int id = 1; id <= kActionCount; ++id)
        files.append(RunningQuillbin::supportFolder() + QStringLiteral("/Icons/%1.png").arg(id));
    QProcess floor;
    floor.setProcessEnvironment(desktop.environment());
    floor.setStandardErrorFile(QProcess::nullDevice());
    floor.start(QStringLiteral(GRID_FLOOR_PROGRAM), files);
    Openings openings;
    while (!floor.canReadLine() && floor.waitForReadyRead(30000)) { }
    if (floor.readLine().trimmed() == "ready")
        openings = measureOpenings(desktop, laterOpenings, "the bare window");
    else
        std::fprintf(stderr, "the bare grid program did not start\n");
    RunningQuillbin::stop(floor);
    return emptiedTray(desktop, "the bare window") ? openings : Openings {};
}

double medianOfLater(const std::vector<Openings>& rounds, double CompositedScreen::Opening::*moment)
{
    std::vector<double> all;
    for (const Openings& round : rounds) {
        for (const CompositedScreen::Opening& opening : round.later)
            all.push_back(opening.*moment);
    }
    return AlternatingRuns::median(all);
}

double medianOfFirst(const std::vector<Openings>& rounds, double CompositedScreen::Opening::*moment)
{
    std::vector<double> firsts;
    for (const Openings& round : rounds)
        firsts.push_back(round.first.*moment);
    return AlternatingRuns::median(firsts);
}

// The most pages of the icon files still cached after they were dropped, of all rounds.
ColdIcons::Dropped leastDropped(const std::vector<Openings>& quillbin, const std::vector<Openings>& floor)
{
    ColdIcons::Dropped least;
    for (const std::vector<Openings>* rounds : {&quillbin, &floor}) {
        for (const Openings& round : *rounds) {
            if (round.dropped.stillCached >= least.stillCached)
                least = round.dropped;
        }
    }
    return least;
}

// Rounds of Quillbin and the bare program in turn; false when one did not run to its measurement.
bool measureRounds(CompositedDesktop& desktop,
                   int rounds,
                   int laterOpenings,
                   std::vector<Openings>* quillbin,
                   std::vector<Openings>* floor)
{
    for (int round = 0; round < rounds; ++round) {
        for (const std::size_t side : RoundOrder::of(2, static_cast<std::size_t>(round))) {
            const Openings openings
                = side == 0 ? measureQuillbin(desktop, laterOpenings) : measureFloor(desktop, laterOpenings);
            if (openings.first.lastChange < 0)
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

void printLine(const char* what, double quillbin, double floor, double target)
{
    std::printf("%-38s Quillbin %7.1f ms   bare window %7.1f ms   %.2fx   target: at most %.1fx   %s\n", what, quillbin,
                floor, quillbin / floor, target, verdict(quillbin <= target * floor));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool laterOnly = QCoreApplication::arguments().contains(QStringLiteral("--later-only"));
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);

    CompositedDesktop desktop(kPointer, CompositedDesktop::Shell::WindowManagerAndTray);
    if (!desktop.isRunning())
        return 1;
    std::printf("F3 to the first change of the composited screen and to every icon painted, under openbox with "
                "the tray icon in trayer: %d rounds of Quillbin (%d grid actions with varied 512 px icons) and the "
                "bare window decoding the same files, in turn, each a fresh process opening once cold (no small "
                "copies; icon files dropped from the page cache by %s) and then %d more times warm\n",
                kRounds, kActionCount, ColdIcons::method(), kLaterOpenings);
    std::fflush(stdout);
    int status = 1;
    std::vector<Openings> quillbin;
    std::vector<Openings> floor;
    using Moment = double CompositedScreen::Opening::*;
    const Moment change = &CompositedScreen::Opening::firstChange;
    const Moment painted = &CompositedScreen::Opening::lastChange;
    if (ThemeIcons::writeFreshGrid(kActionCount)
        && measureRounds(desktop, kRounds, kLaterOpenings, &quillbin, &floor)) {
        const ColdIcons::Dropped dropped = leastDropped(quillbin, floor);
        std::printf("page cache: at most %lld of the %d icon files' %lld pages still cached after dropping them\n",
                    static_cast<long long>(dropped.stillCached), dropped.files, static_cast<long long>(dropped.pages));
        if (!laterOnly) {
            printLine("first opening, first change", medianOfFirst(quillbin, change), medianOfFirst(floor, change),
                      kFirstTargetRatio);
            printLine("first opening, every icon painted", medianOfFirst(quillbin, painted),
                      medianOfFirst(floor, painted), kFirstTargetRatio);
        }
        printLine("later openings, first change", medianOfLater(quillbin, change), medianOfLater(floor, change),
                  kLaterTargetRatio);
        printLine("later openings, every icon painted", medianOfLater(quillbin, painted), medianOfLater(floor, painted),
                  kLaterTargetRatio);
        std::fflush(stdout);
        status = laterOnly ? 0 : 1;
        std::vector<Openings> large;
        std::vector<Openings> largeFloor;
        if (!laterOnly && ThemeIcons::writeFreshGrid(kLargeGridCount)
            && measureRounds(desktop, kLargeRounds, 1, &large, &largeFloor)) {
            const double firstLarge = medianOfFirst(large, change);
            std::printf("first opening with %d grid actions: first change %.1f ms (bare window of %d %.1f ms)   "
                        "target: under %.0f ms   %s; every icon shown painted %.1f ms (bare window %.1f ms)\n",
                        kLargeGridCount, firstLarge, kActionCount, medianOfFirst(largeFloor, change),
                        kLargeFirstTargetMs, verdict(firstLarge < kLargeFirstTargetMs), medianOfFirst(large, painted),
                        medianOfFirst(largeFloor, painted));
            status = 0;
        }
    }
    return status;
}
