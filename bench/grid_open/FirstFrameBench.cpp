#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "PaintCounter.h"
#include "RoundOrder.h"
#include "RunningQuillbin.h"
#include "SpinUntil.h"
#include "engine/database/GridDatabase.h"
#include "grid/controller/GridController.h"
#include "grid/window/GridWindow.h"
#include "platform/os/PortalSettings.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/FakeSettingsPortal.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsView>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

// From the grid controller's openGrid (what "qb open" calls once its request has arrived; bench_qb_roundtrip
// measures the way there) to the first frame of the grid window painted, with 50 grid actions. Target:
// under 16 ms, after which the 0.2 s opening animation runs. Runs on the platform QT_QPA_PLATFORM names
// (offscreen unless set; xcb with DISPLAY for a real X server). The closing between runs is not measured.
// As in the application, the grid's window is made and the grid first built when it first opens: that
// opening, which also reads the fonts, is reported apart from the later ones, against the same target.
namespace {

constexpr int kGridActionCount = 50;
constexpr int kWaitMilliseconds = 5000;
constexpr double kTargetMs = 16;

std::vector<double> g_openings;
double g_firstOpening = -1;

bool fillGrid()
{
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    if (!database.loadDatabase())
        return false;
    database.runQuery(QStringLiteral("BEGIN"));
    for (int index = 0; index < kGridActionCount; ++index) {
        const QVariantMap dict {
            {QStringLiteral("name"), QStringLiteral("Upload %1").arg(index)},
            {QStringLiteral("services_key"), QVariant()},
            {QStringLiteral("type"), QStringLiteral("Generated Action %1").arg(index)},
            {QStringLiteral("category_id"), qint64(2)},
            {QStringLiteral("position"), qint64(index)},
            {QStringLiteral("bundled_icon"), QVariant()},
            {QStringLiteral("using_default_icon"), 1},
        };
        if (!database.addAction(dict, {}))
            return false;
    }
    database.runQuery(QStringLiteral("COMMIT"));
    return true;
}

void BM_GridOpenToFirstFrame(benchmark::State& state)
{
    BenchHome home;
    UserDefaults::resetShared();
    GridDatabase::resetShared();
    UserDefaults::standardUserDefaults().registerDefaultsFromFile(
        ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist")));
    if (!fillGrid()) {
        state.SkipWithError("could not fill the grid database");
        return;
    }
    GridController controller(nullptr, nullptr);
    controller.deferFirstBuildUntilShown();
    controller.prepareGrid();
    QCoreApplication::processEvents();
    // The first opening makes the window, as in the application: its view's paints are counted
    // from the application's events, whichever window it is in.
    PaintCounter counter(QStringLiteral("gridView"));
    QCoreApplication::instance()->installEventFilter(&counter);

    bool firstOpening = true;
    for (auto _ : state) {
        const int before = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        controller.openGrid();
        if (!spinUntil([&] { return counter.paints > before; }, kWaitMilliseconds)) {
            state.SkipWithError("the grid window was never painted");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        // Only a fresh process's first opening is cold; a repetition's first one is left out.
        if (!std::exchange(firstOpening, false))
            g_openings.push_back(seconds * 1000);
        else if (g_firstOpening < 0)
            g_firstOpening = seconds * 1000;
        controller.closeGrid();
        if (!spinUntil([&] { return !controller.gridWindow()->isVisible(); }, kWaitMilliseconds)) {
            state.SkipWithError("the grid window never closed");
            break;
        }
    }
    GridDatabase::resetShared();
    UserDefaults::resetShared();
}
BENCHMARK(BM_GridOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A grid build and its opening to the first frame, with PortalSettings over a bus where a settings
// portal answers each call after 0.2 s, and over no bus at all, in turn, round after round. The
// application asks the portal for the colour scheme while it draws; the target is that a slow portal
// changes nothing: the median difference within a round under 2 ms.
constexpr int kPortalRounds = 20;
constexpr int kPortalWarmupRounds = 2;
constexpr int kSlowPortalAnswerMs = 200;
constexpr double kPortalTargetMs = 2;

struct PortalFigures
{
    double withSlowPortal = -1;
    double withoutPortal = -1;
    double difference = -1;
};
PortalFigures g_portal;

void measureBesideASlowPortal()
{
    BenchHome home;
    UserDefaults::resetShared();
    GridDatabase::resetShared();
    UserDefaults::standardUserDefaults().registerDefaultsFromFile(
        ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist")));
    QProcess daemon;
    const QString address = RunningQuillbin::startPrivateBus(daemon);
    if (!fillGrid() || address.isEmpty()) {
        std::fprintf(stderr, "grid_open: could not fill the grid database or start a bus\n");
        return;
    }
    {
        // The scheme the palette gives, so that both grids are drawn alike.
        FakeSettingsPortal portal(QDBusConnection::connectToBus(address, QStringLiteral("portal")), true,
                                  kSlowPortalAnswerMs);
        portal.colorScheme = 2;
        PortalSettings slow(QDBusConnection::connectToBus(address, QStringLiteral("grid")));
        PortalSettings none(QDBusConnection(QStringLiteral("no bus")));
        GridController controller(nullptr, nullptr);
        controller.deferFirstBuildUntilShown();
        if (!spinUntil([&] { return slow.hasReadColorScheme() && none.hasReadColorScheme(); }, kWaitMilliseconds)) {
            std::fprintf(stderr, "grid_open: the portal never answered\n");
            return;
        }
        // The first opening makes the window, as in the application: its view's paints are counted
        // from the application's events, whichever window it is in.
        PaintCounter counter(QStringLiteral("gridView"));
        QCoreApplication::instance()->installEventFilter(&counter);
        std::vector<double> samples[2];
        std::vector<double> differences;
        for (int round = 0; round < kPortalWarmupRounds + kPortalRounds; ++round) {
            double times[2] = {};
            for (const std::size_t index : RoundOrder::of(2, static_cast<std::size_t>(round))) {
                const PortalSettings::Replacement settings = PortalSettings::replaceShared(index == 0 ? slow : none);
                const int before = counter.paints;
                const auto start = std::chrono::steady_clock::now();
                controller.prepareGrid();
                controller.openGrid();
                if (!spinUntil([&] { return counter.paints > before; }, kWaitMilliseconds)) {
                    std::fprintf(stderr, "grid_open: the grid window was never painted\n");
                    return;
                }
                times[index]
                    = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                controller.closeGrid();
                if (!spinUntil([&] { return !controller.gridWindow()->isVisible(); }, kWaitMilliseconds)) {
                    std::fprintf(stderr, "grid_open: the grid window never closed\n");
                    return;
                }
            }
            if (round < kPortalWarmupRounds)
                continue;
            samples[0].push_back(times[0]);
            samples[1].push_back(times[1]);
            differences.push_back(times[0] - times[1]);
        }
        g_portal = {AlternatingRuns::median(samples[0]), AlternatingRuns::median(samples[1]),
                    AlternatingRuns::median(differences)};
    }
    RunningQuillbin::stop(daemon);
    GridDatabase::resetShared();
    UserDefaults::resetShared();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    measureBesideASlowPortal();
    if (!g_openings.empty()) {
        const double median = AlternatingRuns::median(g_openings);
        std::printf(
            "\ngrid_open (%s): openGrid to the first painted frame, median of %zu: %.2f ms   target < %.0f ms   %s\n",
            qPrintable(QGuiApplication::platformName()), g_openings.size(), median, kTargetMs,
            median < kTargetMs ? "MET" : "NOT MET");
        std::printf(
            "grid_open (%s): the first opening, which draws the grid (one per process): %.2f ms   target < %.0f "
            "ms   %s\n",
            qPrintable(QGuiApplication::platformName()), g_firstOpening, kTargetMs,
            g_firstOpening < kTargetMs ? "MET" : "NOT MET");
    }
    if (g_portal.difference > -1) {
        std::printf(
            "grid_open (%s): a build and opening beside a portal that answers in %.1f s, median of %d: %.2f ms, "
            "without a portal %.2f ms; difference within a round %.2f ms   target < %.0f ms   %s\n",
            qPrintable(QGuiApplication::platformName()), kSlowPortalAnswerMs / 1000.0, kPortalRounds,
            g_portal.withSlowPortal, g_portal.withoutPortal, g_portal.difference, kPortalTargetMs,
            g_portal.difference < kPortalTargetMs ? "MET" : "NOT MET");
    }
    return 0;
}
