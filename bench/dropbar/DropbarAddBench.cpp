#include "BenchHome.h"
#include "engine/EngineHooks.h"
#include "engine/bookmarks/URLBookmarks.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/IconStackThumbnailMaker.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

// Adding one file to a Drop Bar that holds 1,000 stacks, as `qb add` does: what the main thread
// spends on it (the bookmark, the file's type icon, storing the whole list). The thumbnail is made,
// and its file written, on worker threads; the time spent waiting for them is not counted.
//
// The settings file is written by a thread of its own. Each figure comes twice: "main thread" is
// what the add costs the main thread; "waiting for the file" adds the wait until the settings file
// is on disk, which is what every add cost the main thread while the file was written at once.
namespace {

constexpr int kStackCount = 1000;

QString s_filesFolder;
std::unique_ptr<DropbarController> s_controller;

QString writeFile(const QString& name)
{
    const QString path = s_filesFolder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("parked for later\n");
    return path;
}

void fillDropbar()
{
    QImage thumbnail(150, 150, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::darkCyan);
    DropbarThumbnails thumbnails;
    QVariantList stacks;
    for (int index = 0; index < kStackCount; ++index) {
        const QString name = QStringLiteral("parked-%1.txt").arg(index);
        const QString uuid = UUIDGenerator::uuid();
        stacks.append(QVariantMap {
            {DropbarKeys::kItems,
             QVariantList {
                 DropbarStacks::fileItem(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(writeFile(name))))}},
            {DropbarKeys::kTitle, name},
            {DropbarKeys::kId, qint64(index + 1 + 100000)},
            {DropbarKeys::kLocked, false},
            {DropbarKeys::kUuid, uuid},
        });
        thumbnails.setThumbnail(uuid, thumbnail);
    }
    UserDefaults::standardUserDefaults().setValue(DropbarKeys::kDropBars, stacks);
}

void runUntil(const bool& done)
{
    while (!done)
        QCoreApplication::processEvents();
}

qint64 threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

enum class Wait { MainThreadOnly, ForTheFile };

const char* label(Wait wait)
{
    return wait == Wait::MainThreadOnly ? "main thread" : "waiting for the file";
}

// Adds one file and answers the main thread's share of it: the time the main thread was taken (which,
// on a busy machine, includes waiting for the processor and the disk), and the processor time it used.
double addOneFile(benchmark::State& state, const QUrl& file, Wait wait, double* cpuMilliseconds)
{
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    qint64 cpu = threadCpuNanoseconds();
    s_controller->addURLs({file}, [&done](bool) { done = true; });
    qint64 mainThreadNanoseconds = timer.nsecsElapsed();
    qint64 mainThreadCpu = threadCpuNanoseconds() - cpu;

    QThreadPool::globalInstance()->waitForDone();
    timer.restart();
    cpu = threadCpuNanoseconds();
    runUntil(done);
    if (wait == Wait::ForTheFile)
        UserDefaults::standardUserDefaults().synchronize();
    mainThreadNanoseconds += timer.nsecsElapsed();
    mainThreadCpu += threadCpuNanoseconds() - cpu;
    *cpuMilliseconds += double(mainThreadCpu) / 1e6;

    // Back to 1,000 stacks for the next round, outside the measured time.
    s_controller->prepareDropbar(false);
    if (s_controller->numDropbars() != kStackCount + 2)
        state.SkipWithError("the file was not added as a new stack");
    s_controller->removeItems(GridAction::kDropBarId + 1, true);
    s_controller->prepareDropbar(false);
    UserDefaults::standardUserDefaults().synchronize();
    return double(mainThreadNanoseconds) / 1e9;
}

void measureAdds(benchmark::State& state, Wait wait)
{
    const QUrl file = QUrl::fromLocalFile(writeFile(QStringLiteral("report.odt")));
    double cpuMilliseconds = 0;
    for (auto _ : state)
        state.SetIterationTime(addOneFile(state, file, wait, &cpuMilliseconds));
    state.counters["main_thread_cpu_ms"] = benchmark::Counter(cpuMilliseconds, benchmark::Counter::kAvgIterations);
    state.SetLabel(label(wait));
}

// The add and the save, with the grid's rebuild that follows left to the grid.
void BM_AddOneFileAndSave(benchmark::State& state, Wait wait)
{
    Hook<void()>& prepareGrid = EngineHooks::shared().grid.prepareGrid;
    prepareGrid.set([] {});
    measureAdds(state, wait);
    prepareGrid.set(nullptr);
}
BENCHMARK_CAPTURE(BM_AddOneFileAndSave, MainThread, Wait::MainThreadOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddOneFileAndSave, WaitingForTheFile, Wait::ForTheFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same with the stacks reloaded afterwards, as the controller does while there is no grid.
void BM_AddOneFileSaveAndReload(benchmark::State& state, Wait wait)
{
    measureAdds(state, wait);
}
BENCHMARK_CAPTURE(BM_AddOneFileSaveAndReload, MainThread, Wait::MainThreadOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddOneFileSaveAndReload, WaitingForTheFile, Wait::ForTheFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The parts of the add above, one at a time.
void BM_SaveThousandStacks(benchmark::State& state, Wait wait)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(s_controller->saveDropbars());
        if (wait == Wait::ForTheFile)
            UserDefaults::standardUserDefaults().synchronize();
    }
    UserDefaults::standardUserDefaults().synchronize();
    state.SetLabel(label(wait));
}
BENCHMARK_CAPTURE(BM_SaveThousandStacks, MainThread, Wait::MainThreadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveThousandStacks, WaitingForTheFile, Wait::ForTheFile)->Unit(benchmark::kMillisecond);

void BM_PrepareThousandStacks(benchmark::State& state)
{
    for (auto _ : state)
        s_controller->prepareDropbar(false);
}
BENCHMARK(BM_PrepareThousandStacks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QDir().mkpath(home.path() + QStringLiteral("/files"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    s_filesFolder = home.path() + QStringLiteral("/files");

    benchmark::Initialize(&argc, argv);
    fillDropbar();
    s_controller = std::make_unique<DropbarController>(std::make_unique<IconStackThumbnailMaker>());
    if (s_controller->numDropbars() != kStackCount + 1)
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s_controller.reset();
    return 0;
}
