#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "GeneratedActions.h"
#include "ImmediateScheduler.h"
#include "RoundOrder.h"
#include "TaskRuns.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <vector>

// What the runner script and the helper library add to a script action's start: a do-nothing Ruby
// action and a do-nothing Python action run end to end, beside the bare interpreters doing nothing.
// A Python action always starts Ruby first (the runner then replaces itself with Python), so its
// baseline is Ruby handing over to Python at once. Target: the runner and library add under 40 ms.
// The processor time of the children is printed beside the wall time: on a busy machine it is the
// steadier of the two.
//
// Then the application's share of one script run with 500 installed actions: the do-nothing Ruby
// action run through the application's task pipeline (the catalogue rescanned, the description
// written, the process started, its output read, its end handled), beside the runner started by hand
// on the same action, in turn for 200 rounds, every other round starting with the runner by hand.
// The share is the median of each round's difference of the two plain wall times. Target: under 5 ms.
// A Ruby start's processor time swings from one start to the next and drifts for seconds at a time,
// by more than the share itself, so on a busy machine the wall times are noisy: beside the share
// stands each side's wall time less the processor time of the processes it started and reaped (the
// time spent starting, waiting for and ending the process, where the application's work lies), and
// the difference of the two sides' processor time, which shows whether the application changed the
// script's own.
namespace {

constexpr int kCatalogueCount = 500;
constexpr int kShareWarmupRounds = 5;
constexpr int kShareRounds = 200;
constexpr double kRunnerTargetMs = 40;
constexpr double kShareTargetMs = 5;

QString g_lib;
QString g_ruby;
QString g_python;
QString g_rubyTask;
QString g_pythonTask;

// Processor time of the children reaped so far: unlike the wall clock, it hardly moves when other
// work loads the machine.
double childCpuMilliseconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto milliseconds = [](const timeval& time) {
        return time.tv_sec * 1e3 + time.tv_usec / 1e3;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

QString machineFolderName()
{
    utsname names {};
    ::uname(&names);
    const QString machine = QString::fromLatin1(names.machine);
    return machine == QLatin1String("aarch64") ? QStringLiteral("arm64") : machine;
}

QProcessEnvironment applicationEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("RUBYOPT"), QStringLiteral("-Ku"));
    environment.insert(QStringLiteral("PYTHON_PATH"), g_python);
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    return environment;
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

QString writeTask(const QString& folder, const QString& action)
{
    const QString path = folder + QStringLiteral("/task-") + QFileInfo(action).baseName().remove(QLatin1Char(' '));
    writeFile(path,
              QStringLiteral("ACTION: \"%1\"\nEVENT: \"clicked\"\nVARIABLE: \"support_folder\" \"%2\"\nVARIABLE: "
                             "\"app_version\" \"4.0.0\"")
                  .arg(action, folder)
                  .toUtf8());
    return path;
}

struct Sample
{
    double wall;
    double cpu;
};

Sample runOnce(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(applicationEnvironment());
    process.setWorkingDirectory(g_lib);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const double cpuBefore = childCpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const Sample sample {static_cast<double>(timer.nsecsElapsed()) / 1e6, childCpuMilliseconds() - cpuBefore};
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAll().constData());
    return sample;
}

struct Variant
{
    const char* name;
    QStringList arguments; // the program is always the Ruby link, as the application starts it
};

std::vector<Variant> variants()
{
    return {
        {"bare ruby", {QStringLiteral("-e"), QString()}},
        {"Ruby action", {g_lib + QStringLiteral("/runner.rb"), g_rubyTask}},
        {"bare ruby then python",
         {QStringLiteral("-e"), QStringLiteral("exec([ARGV[0], ARGV[0]], '-B', '-X', 'utf8', '-c', '')"), g_python}},
        {"Python action", {g_lib + QStringLiteral("/runner.rb"), g_pythonTask}},
    };
}

// One round starts every variant once, in the order RoundOrder gives it, so that a load that comes and
// goes on the machine weighs on all of them alike; the figures are medians over the rounds, and the
// runner's share is the median of each round's difference to its baseline.
std::vector<std::vector<Sample>> g_rounds;

void BM_StartUpRound(benchmark::State& state)
{
    const std::vector<Variant> all = variants();
    for (auto _ : state) {
        std::vector<Sample> round(all.size());
        double total = 0;
        for (const size_t index : RoundOrder::of(all.size(), g_rounds.size())) {
            round[index] = runOnce(g_ruby, all[index].arguments);
            total += round[index].wall;
        }
        g_rounds.push_back(round);
        state.SetIterationTime(total / 1e3);
    }
}

Sample medianOf(const std::function<Sample(const std::vector<Sample>&)>& pick)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const std::vector<Sample>& round : g_rounds) {
        const Sample sample = pick(round);
        wall.push_back(sample.wall);
        cpu.push_back(sample.cpu);
    }
    return {AlternatingRuns::median(wall), AlternatingRuns::median(cpu)};
}

// The Ruby action as a grid action of a private home holding 500 installed actions.
GridActionPtr installInPrivateHome(const QString& bundle)
{
    UserDefaults::resetShared();
    UserDefaults::standardUserDefaults().registerDefaults(
        {{"PlaySounds", false}, {"NotificationsEnabled", false}, {"KeepTaskDescriptionFiles", false}});
    const QString folder = DirectoryLocations::userActionsDirectory();
    GeneratedActions::install(folder, kCatalogueCount);
    const QString installed = folder + QStringLiteral("/Nothing Ruby.qbbundle");
    writeFile(
        installed + QStringLiteral("/action.rb"),
        "# Quillbin Action Info\n# Name: Nothing Ruby\n# Description: Does nothing\n# Handles: Files\n"
        "# Events: Clicked\n# Creator: Bench\n# URL: https://example.invalid\n\n"
            + [&bundle] {
                  QFile script(bundle + QStringLiteral("/action.rb"));
                  script.open(QIODevice::ReadOnly);
                  return script.readAll();
              }());
    if (!GridDatabase::sharedGridDatabase().loadDatabase())
        return nullptr;
    GridAction action;
    action.setName(QStringLiteral("Nothing Ruby"));
    action.setType(QStringLiteral("Nothing Ruby"));
    action.setCategory(GridAction::kActionsCategory);
    return GridDatabase::sharedGridDatabase().getGridActionWithId(action.createWithReload(false).value_or(0));
}

bool printApplicationShare(const QString& bundle)
{
    const BenchHome home;
    const DelayScheduler::Replacement immediateScheduler
        = DelayScheduler::replaceShared(std::make_unique<ImmediateScheduler>());
    const GridActionPtr gridAction = installInPrivateHome(bundle);
    if (!gridAction) {
        std::fprintf(stderr, "the grid action could not be stored\n");
        return false;
    }
    const auto runThroughTheApplication = [&gridAction] {
        const double cpuBefore = childCpuMilliseconds();
        const double wall = TaskRuns::timedTaskRun(gridAction);
        return Sample {wall, childCpuMilliseconds() - cpuBefore};
    };
    const auto runByHand = [] {
        return runOnce(g_ruby, {g_lib + QStringLiteral("/runner.rb"), g_rubyTask});
    };
    std::vector<double> shares;
    std::vector<double> cpuDifferences;
    std::vector<double> wallDifferences;
    for (int round = 0; round < kShareWarmupRounds + kShareRounds; ++round) {
        Sample sides[2] = {};
        for (const size_t side : RoundOrder::of(2, static_cast<size_t>(round)))
            sides[side] = side == 0 ? runThroughTheApplication() : runByHand();
        const Sample& run = sides[0];
        const Sample& byHand = sides[1];
        if (round >= kShareWarmupRounds) {
            shares.push_back((run.wall - run.cpu) - (byHand.wall - byHand.cpu));
            cpuDifferences.push_back(run.cpu - byHand.cpu);
            wallDifferences.push_back(run.wall - byHand.wall);
        }
    }
    const double wall = AlternatingRuns::median(wallDifferences);
    std::printf("Application's share of one run with %d installed actions, median of %d rounds in turn, wall time "
                "through the application less wall time by hand: %.2f ms   target: under %.0f ms   %s\n",
                kCatalogueCount, kShareRounds, wall, kShareTargetMs, wall < kShareTargetMs ? "MET" : "NOT MET");
    std::printf("  the same rounds' medians: each side's wall time less its children's processor time %+.2f ms; "
                "Ruby's processor time %+.2f ms through the application\n",
                AlternatingRuns::median(shares), AlternatingRuns::median(cpuDifferences));
    return true;
}

} // namespace

BENCHMARK(BM_StartUpRound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QUILLBIN_SHARE_DIR"))
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    g_lib = QStringLiteral(QUILLBIN_SHARE_DIR_BUILD "/Actions/lib");
    g_ruby = g_lib + QStringLiteral("/ruby/ruby_%1/bin/ruby").arg(machineFolderName());
    g_python = g_lib + QStringLiteral("/python/python_%1/bin/python3").arg(machineFolderName());
    QTemporaryDir work;
    const QString rubyBundle = work.filePath(QStringLiteral("Nothing Ruby.qbbundle"));
    const QString pythonBundle = work.filePath(QStringLiteral("Nothing Python.qbbundle"));
    writeFile(rubyBundle + QStringLiteral("/action.rb"), "def clicked\nend\n");
    writeFile(pythonBundle + QStringLiteral("/action.py"), "def clicked():\n    pass\n");
    g_rubyTask = writeTask(work.path(), rubyBundle);
    g_pythonTask = writeTask(work.path(), pythonBundle);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto variant = [](size_t index) {
        return [index](const std::vector<Sample>& round) {
            return round[index];
        };
    };
    const auto added = [](size_t index, size_t baseline) {
        return [index, baseline](const std::vector<Sample>& round) {
            return Sample {round[index].wall - round[baseline].wall, round[index].cpu - round[baseline].cpu};
        };
    };
    std::printf("\nMedians over %zu rounds, wall / processor time in ms:\n", g_rounds.size());
    const std::vector<Variant> all = variants();
    for (size_t index = 0; index < all.size(); ++index) {
        const Sample sample = medianOf(variant(index));
        std::printf("  %-24s %7.1f / %7.1f\n", all[index].name, sample.wall, sample.cpu);
    }
    const Sample ruby = medianOf(added(1, 0));
    const Sample python = medianOf(added(3, 2));
    std::printf("Added by the runner and library, wall / processor:\n"
                "  Ruby action over bare ruby             %7.1f / %7.1f   target: under %.0f ms   %s\n"
                "  Python action over ruby then python    %7.1f / %7.1f   target: under %.0f ms   %s\n",
                ruby.wall, ruby.cpu, kRunnerTargetMs, ruby.wall < kRunnerTargetMs ? "MET" : "NOT MET", python.wall,
                python.cpu, kRunnerTargetMs, python.wall < kRunnerTargetMs ? "MET" : "NOT MET");
    std::fflush(stdout);
    return printApplicationShare(rubyBundle) ? 0 : 1;
}
