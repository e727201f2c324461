#include "AlternatingRuns.h"
#include "GeneratedActions.h"
#include "ImmediateScheduler.h"
#include "RoundOrder.h"
#include "StallMeter.h"
#include "TaskRuns.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "engine/task/Task.h"
#include "engine/task/TaskOutputHandler.h"
#include "engine/task/TaskRunner.h"
#include "engine/task/TasksController.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/SystemProxies.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The script task pipeline's own costs, with 500 installed actions in the catalogue:
// - from Task::run to the run's end (the process reaped and its output handled, "QBTaskFinished"),
//   beside the bare interpreter started on the same arguments and ended at the same point, in turn,
//   round after round, every other round starting with the bare interpreter; target: the application's
//   share under 5 ms (the fixed 0.2 s before "QBTaskFinished" is not counted). The stand-in's own start
//   is short and steady, so the plain difference of the two wall times resolves the share;
// - the first run of a process (the first questions to the desktop, the proxy library's loading; the
//   lookup thread is started beforehand, as the application does at its start) beside the later ones,
//   and the longest stall of the main loop during it. A process has one first run, so the bench starts
//   itself afresh for each of several samples and takes their medians; targets: the first run's share
//   under twice the later runs' plus 5 ms, and no stall over 50 ms;
// - the output handler's throughput on command lines with the console doing nothing; target: over
//   1 million lines per second;
// - the longest stall of the main loop while a script prints 100,000 progress lines as fast as it can;
//   target: under 50 ms.
// The interpreter is a shell script standing in for Ruby and the runner, so the figures hold the
// application's work and not the interpreter's start. Every wait gives up after 30 s, so a run that
// never ends (no database, say) fails the bench instead of hanging it.
namespace {

constexpr int kCatalogueCount = 500;
constexpr int kWarmupRounds = 5;
constexpr int kRounds = 200;
constexpr double kShareTargetMs = 5;
constexpr double kStallTargetMs = 50;
constexpr double kThroughputTarget = 1e6;
constexpr int kWaitMilliseconds = 30000;
// Each sample is one first run less the interpreter's time, the median of the bare starts after it. The
// first run is a single start, which swings by several milliseconds; the median of 61 samples moves by
// about one from one run of the bench to the next.
constexpr int kFirstRunSamples = 61;
constexpr int kBareStartsPerFirstRun = 5;
const char* const kFirstRunOnlyOption = "--first-run-only";

QTemporaryDir* g_sandbox = nullptr;
GridActionPtr g_quietAction;
GridActionPtr g_floodAction;
QString g_interpreter;
QString g_descriptionPath;
double g_throughput = 0;
double g_longestStall = 0;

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

bool setUp()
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
    GeneratedActions::install(DirectoryLocations::userActionsDirectory(), kCatalogueCount);
    if (!GridDatabase::sharedGridDatabase().loadDatabase()) {
        std::fprintf(stderr, "task_pipeline: the grid database could not be opened\n");
        return false;
    }
    g_quietAction = addAction("Quiet", "printf 'Text: 0\\n'");
    g_floodAction = addAction("Flood", "yes 'Progress: 50' | head -n 100000; printf 'Text: 0\\n'");
    if (!g_quietAction || !g_floodAction) {
        std::fprintf(stderr, "task_pipeline: the grid actions could not be stored\n");
        return false;
    }
    g_descriptionPath = base + "/task-bare";
    writeFile(g_descriptionPath,
              "ACTION: \"" + DirectoryLocations::userActionsDirectory().toUtf8()
                  + "/Quiet.quillbin\"\nEVENT: \"clicked\"");
    return true;
}

// Milliseconds from starting the interpreter to its end, its output read and answered as the
// application does.
double timedBareRun()
{
    // The environment and folder the application gives its scripts, so both sides run the same work.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NSUnbufferedIO", "NO");
    environment.insert("LC_ALL", TaskRunner::scriptLocale());
    environment.insert("RUBYOPT", "-Ku");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(DirectoryLocations::internalActionsDirectory() + "/lib");
    QElapsedTimer timer;
    timer.start();
    process.start(g_interpreter, {"runner.rb", g_descriptionPath});
    QByteArray output;
    while (!output.contains("Text: 0\n") && process.waitForReadyRead(kWaitMilliseconds)) {
        output += process.readAll();
        process.write("\n");
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(kWaitMilliseconds)) {
        std::fprintf(stderr, "task_pipeline: the bare interpreter did not end\n");
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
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
        const StallMeter meter;
        TaskPtr task = Task::create();
        task->setGridAction(g_floodAction);
        task->setEvent("clicked");
        TasksController::sharedTasksController().runTask(task);
        TaskRuns::waitUntil([] { return !TasksController::sharedTasksController().hasTasks(); }, "the flood's end");
        const double stall = meter.longestMilliseconds();
        state.SetIterationTime(stall / 1000.0);
        g_longestStall = std::max(g_longestStall, stall);
    }
}

const char* verdict(bool met)
{
    return met ? "MET" : "NOT MET";
}

struct FirstRun
{
    double share = 0;
    double stall = 0;
};

// This process's first run, less the median of the bare interpreter's starts after it: the first run
// is one sample however noisy, but the interpreter's own time need not be.
FirstRun measureFirstRun()
{
    FirstRun first;
    double run = 0;
    {
        const StallMeter meter;
        run = TaskRuns::timedTaskRun(g_quietAction);
        first.stall = meter.longestMilliseconds();
    }
    std::vector<double> bares;
    for (int start = 0; start < kBareStartsPerFirstRun; ++start)
        bares.push_back(timedBareRun());
    first.share = run - AlternatingRuns::median(bares);
    return first;
}

// The first runs of fresh processes: this program started again, each time measuring only that.
std::vector<FirstRun> measureFirstRunsOfFreshProcesses()
{
    std::vector<FirstRun> samples;
    for (int sample = 0; sample < kFirstRunSamples; ++sample) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {kFirstRunOnlyOption});
        FirstRun first;
        if (!process.waitForFinished(kWaitMilliseconds) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0
            || std::sscanf(process.readAllStandardOutput().constData(), "%lf %lf", &first.share, &first.stall) != 2) {
            std::fprintf(stderr, "task_pipeline: a fresh process's first run failed\n%s\n",
                         process.readAllStandardError().constData());
            std::exit(1);
        }
        samples.push_back(first);
    }
    return samples;
}

// Rounds of a run and the bare interpreter in turn, then the first runs of fresh processes.
void measureRuns()
{
    std::vector<double> runs;
    std::vector<double> bares;
    std::vector<double> shares;
    for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
        double times[2] = {};
        for (const std::size_t index : RoundOrder::of(2, static_cast<std::size_t>(round)))
            times[index] = index == 0 ? TaskRuns::timedTaskRun(g_quietAction) : timedBareRun();
        const double run = times[0];
        const double bare = times[1];
        if (round < kWarmupRounds)
            continue;
        runs.push_back(run);
        bares.push_back(bare);
        shares.push_back(run - bare);
    }
    const double share = AlternatingRuns::median(shares);
    std::vector<double> firstShares;
    std::vector<double> firstStalls;
    for (const FirstRun& first : measureFirstRunsOfFreshProcesses()) {
        firstShares.push_back(first.share);
        firstStalls.push_back(first.stall);
    }
    const double firstShare = AlternatingRuns::median(firstShares);
    const double firstStall = *std::max_element(firstStalls.begin(), firstStalls.end());
    std::printf("\ntask_pipeline: %d rounds of a run and the bare interpreter in turn, %d installed actions\n", kRounds,
                kCatalogueCount);
    std::printf("task_pipeline: run %.2f ms, bare interpreter %.2f ms (medians); application's share %.2f ms   "
                "target: under %.0f ms   %s\n",
                AlternatingRuns::median(runs), AlternatingRuns::median(bares), share, kShareTargetMs,
                verdict(share < kShareTargetMs));
    std::printf("task_pipeline: first run's share, median of %d fresh processes, %.2f ms beside the later runs' "
                "%.2f ms   target: under %.2f ms   %s\n",
                kFirstRunSamples, firstShare, share, 2 * share + kShareTargetMs,
                verdict(firstShare < 2 * share + kShareTargetMs));
    std::printf("task_pipeline: longest main-loop stall during a first run, worst of %d, %.1f ms   target: under "
                "%.0f ms   %s\n",
                kFirstRunSamples, firstStall, kStallTargetMs, verdict(firstStall < kStallTargetMs));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As the application does at its start.
    SystemProxies::startLookupThread();
    const DelayScheduler::Replacement immediateScheduler
        = DelayScheduler::replaceShared(std::make_unique<ImmediateScheduler>());
    if (!setUp())
        return 1;
    if (argc > 1 && std::strcmp(argv[1], kFirstRunOnlyOption) == 0) {
        // The set-up's catalogue asked xdg-mime for the default applications in the background, as the
        // application does at its start; those child processes take a couple of hundred milliseconds and
        // slowed every process started meanwhile, run and bare interpreter alike. A session's first run
        // comes after them.
        QThreadPool::globalInstance()->waitForDone();
        const FirstRun first = measureFirstRun();
        std::printf("%f %f\n", first.share, first.stall);
        delete g_sandbox;
        return 0;
    }
    measureRuns();

    benchmark::RegisterBenchmark("output_handler_lines", BM_OutputHandlerThroughput)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("main_loop_longest_stall", BM_MainLoopStallDuringFlood)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("task_pipeline: output handler %.0f command lines per second   target: over 1,000,000   %s\n",
                g_throughput, verdict(g_throughput > kThroughputTarget));
    std::printf("task_pipeline: longest main-loop stall during 100,000 progress lines %.1f ms   target: under %.0f ms"
                "   %s\n",
                g_longestStall, kStallTargetMs, verdict(g_longestStall < kStallTargetMs));
    delete g_sandbox;
    return 0;
}
