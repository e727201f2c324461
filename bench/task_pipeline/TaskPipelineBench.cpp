#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "engine/task/Task.h"
#include "engine/task/TaskOutputHandler.h"
#include "engine/task/TaskStatusController.h"
#include "engine/task/TasksController.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <vector>

// The script task pipeline's own costs:
// - from Task::run to the handling of a do-nothing script's result ("QBTaskShowExitStatus"), beside the
//   bare interpreter started on the same arguments and answered the same way; target: the
//   application's share under 5 ms (the fixed 0.2 s before "QBTaskFinished" is not counted);
// - the output handler's throughput on command lines with the console doing nothing; target: over
//   1 million lines per second;
// - the longest stall of the main loop while a script prints 100,000 progress lines as fast as it can;
//   target: under 50 ms.
// The interpreter is a shell script standing in for Ruby and the runner, so the figures hold the
// application's work and not the interpreter's start.
namespace {

QTemporaryDir* g_sandbox = nullptr;
GridActionPtr g_quietAction;
GridActionPtr g_floodAction;
QString g_interpreter;
QString g_descriptionPath;
std::vector<double> g_runSamples;
std::vector<double> g_bareSamples;
double g_throughput = 0;
double g_longestStall = 0;

// Runs every delayed call at the next turn of the event loop, so a run's end takes no real 0.2 s.
class ImmediateScheduler : public DelayScheduler
{
public:
    void schedule(std::chrono::milliseconds, QObject* context, std::function<void()> function) override
    {
        QTimer::singleShot(0, context, std::move(function));
    }
};

void writeFile(const QString& path, const QByteArray& contents, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

GridActionPtr addAction(const QString& name, const QString& body)
{
    writeFile(
        DirectoryLocations::userActionsDirectory() + "/" + name + ".quillbin",
        ("#!/bin/sh\n# Quillbin Action Info\n# Name: " + name + "\n# RubyPath: " + g_interpreter + "\n\n" + body + "\n")
            .toUtf8());
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    GridAction action;
    action.setName(name);
    action.setType(name);
    action.setCategory(GridAction::kActionsCategory);
    return GridDatabase::sharedGridDatabase().getGridActionWithId(action.createWithReload(false).value_or(0));
}

void setUp()
{
    g_sandbox = new QTemporaryDir();
    const QString base = g_sandbox->path();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = base + "/" + variable;
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    const QString share = base + "/share";
    QDir().mkpath(share);
    QFile::link(QStringLiteral(QUILLBIN_SHARE_DIR_BUILD "/Resources"), share + "/Resources");
    writeFile(share + "/Actions/lib/runner.rb", "# stand-in\n");
    qputenv("QUILLBIN_SHARE_DIR", QFile::encodeName(share));

    // Stands in for Ruby running the runner: it runs the action script named in the description.
    g_interpreter = base + "/interpreter";
    writeFile(g_interpreter,
              "#!/bin/sh\naction=$(sed -n '1s/^ACTION: \"\\(.*\\)\"$/\\1/p' \"$2\")\nexec /bin/sh \"$action\"\n", true);

    UserDefaults::resetShared();
    UserDefaults::standardUserDefaults().registerDefaults(
        {{"PlaySounds", false}, {"NotificationsEnabled", false}, {"KeepTaskDescriptionFiles", false}});
    GridDatabase::sharedGridDatabase().loadDatabase();
    g_quietAction = addAction("Quiet", "printf 'Text: 0\\n'");
    g_floodAction = addAction("Flood", "yes 'Progress: 50' | head -n 100000; printf 'Text: 0\\n'");
    g_descriptionPath = base + "/task-bare";
    writeFile(g_descriptionPath,
              "ACTION: \"" + DirectoryLocations::userActionsDirectory().toUtf8()
                  + "/Quiet.quillbin\"\nEVENT: \"clicked\"");
}

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void BM_TaskRunToResult(benchmark::State& state)
{
    QObject observer;
    bool handled = false;
    QElapsedTimer timer;
    double elapsed = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, "QBTaskShowExitStatus",
                                                    [&](const QString&, const QVariantMap&) {
                                                        elapsed = double(timer.nsecsElapsed()) / 1e6;
                                                        handled = true;
                                                    });
    for (auto _ : state) {
        handled = false;
        TaskPtr task = Task::create();
        task->setGridAction(g_quietAction);
        task->setEvent("clicked");
        timer.start();
        TasksController::sharedTasksController().runTask(task);
        waitUntil([&] { return handled; });
        state.SetIterationTime(elapsed / 1000.0);
        g_runSamples.push_back(elapsed);
        waitUntil([] { return !TasksController::sharedTasksController().hasTasks(); });
    }
}

void BM_BareInterpreter(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        process.start(g_interpreter, {"runner.rb", g_descriptionPath});
        QByteArray output;
        while (!output.contains("Text: 0\n") && process.waitForReadyRead(-1)) {
            output += process.readAll();
            process.write("\n");
        }
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000.0);
        g_bareSamples.push_back(elapsed);
        process.waitForFinished(-1);
    }
}

void BM_OutputHandlerThroughput(benchmark::State& state)
{
    QString chunk;
    constexpr int kLines = 10000;
    for (int i = 0; i < kLines; ++i) {
        switch (i % 4) {
        case 0:
            chunk += QStringLiteral("Progress: %1\n").arg(i % 100);
            break;
        case 1:
            chunk += QStringLiteral("Begin_Message: Uploading part %1: of the file\n").arg(i);
            break;
        case 2:
            chunk += QStringLiteral("a line the action printed for itself\n");
            break;
        default:
            chunk += QStringLiteral("Determinate: 1\n");
        }
    }
    TaskPtr task = Task::create();
    task->setGridAction(g_quietAction);
    TaskOutputHandler handler(task, nullptr);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        handler.processOutput(chunk);
    g_throughput = double(state.iterations()) * kLines / (double(timer.nsecsElapsed()) / 1e9);
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
    handler.completeTaskWithCancel(true);
}

void BM_MainLoopStallDuringFlood(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
        });
        ticker.start(1);
        TaskPtr task = Task::create();
        task->setGridAction(g_floodAction);
        task->setEvent("clicked");
        TasksController::sharedTasksController().runTask(task);
        waitUntil([] { return !TasksController::sharedTasksController().hasTasks(); });
        ticker.stop();
        const double stall = double(longest) / 1e6;
        state.SetIterationTime(stall / 1000.0);
        g_longestStall = std::max(g_longestStall, stall);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const DelayScheduler::Replacement immediateScheduler
        = DelayScheduler::replaceShared(std::make_unique<ImmediateScheduler>());
    setUp();

    benchmark::RegisterBenchmark("task_run_to_result", BM_TaskRunToResult)
        ->UseManualTime()
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bare_interpreter", BM_BareInterpreter)
        ->UseManualTime()
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("output_handler_lines", BM_OutputHandlerThroughput)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("main_loop_longest_stall", BM_MainLoopStallDuringFlood)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double run = median(g_runSamples);
    const double bare = median(g_bareSamples);
    std::printf("\ntask_pipeline: Task::run to the result handled, median %.2f ms; bare interpreter %.2f ms; "
                "application's share %.2f ms (target < 5 ms)\n",
                run, bare, run - bare);
    std::printf("task_pipeline: output handler %.0f command lines per second (target > 1,000,000)\n", g_throughput);
    std::printf("task_pipeline: longest main-loop stall during 100,000 progress lines %.1f ms (target < 50 ms)\n",
                g_longestStall);
    delete g_sandbox;
    return 0;
}
