#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "engine/database/GridDatabase.h"
#include "grid/controller/GridController.h"
#include "grid/window/GridWindow.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsView>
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

// Counts the paints of the grid's drawing surface.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

bool spinUntil(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > kWaitMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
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
    PaintCounter counter;
    // The first opening makes the window, as in the application; its view is watched from each opening
    // on, before anything of it is painted.
    QObject::connect(&controller, &GridController::gridOpenChanged, &counter, [&controller, &counter](bool open) {
        if (open)
            controller.gridWindow()->gridView()->viewport()->installEventFilter(&counter);
    });

    bool firstOpening = true;
    for (auto _ : state) {
        const int before = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        controller.openGrid();
        if (!spinUntil([&] { return counter.paints > before; })) {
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
        if (!spinUntil([&] { return !controller.gridWindow()->isVisible(); })) {
            state.SkipWithError("the grid window never closed");
            break;
        }
    }
    GridDatabase::resetShared();
    UserDefaults::resetShared();
}
BENCHMARK(BM_GridOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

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
    return 0;
}
