#include "BenchHome.h"
#include "GeneratedActions.h"
#include "engine/catalogue/ActionFileParser.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DirectoryLocations.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <vector>

// Building the action catalogue from 500 installed actions (half bundles, half single scripts) beside
// the application's own, as every grid rebuild and task run does after dropping the cache, and the
// lookups that follow it. Targets: a cold catalogue in under 50 ms on one core; the rescan before a
// run, with nothing changed, under 3 ms, measured in turn with a cold catalogue as its baseline.
namespace {

constexpr int kActionCount = 500;
constexpr int kRounds = 30;
constexpr double kColdTargetMs = 50;
constexpr double kRescanTargetMs = 3;

void checkSize(benchmark::State& state, const ActionFileList& actionFiles)
{
    const auto userActions = std::count_if(actionFiles.begin(), actionFiles.end(),
                                           [](const ActionFilePtr& actionFile) { return actionFile->isUserScript(); });
    if (userActions != kActionCount)
        state.SkipWithError("the catalogue did not list the generated actions");
}

// The first catalogue of the process also starts the question for the desktop's mail handler
// (xdg-mime), which is answered in the background.
void BM_FirstCatalogueOfTheProcess(benchmark::State& state)
{
    for (auto _ : state) {
        ActionFileParser parser;
        checkSize(state, parser.actionFiles());
    }
}
BENCHMARK(BM_FirstCatalogueOfTheProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// Cold: a new catalogue object (with its built-in table and icons) reading every header.
void BM_ColdCatalogue(benchmark::State& state)
{
    for (auto _ : state) {
        ActionFileParser parser;
        checkSize(state, parser.actionFiles());
    }
    state.SetItemsProcessed(state.iterations() * kActionCount);
}
BENCHMARK(BM_ColdCatalogue)->Unit(benchmark::kMillisecond);

// What a grid rebuild or a run pays: the list dropped and every entry checked; unchanged ones are not
// read again.
void BM_RebuildAfterInvalidate(benchmark::State& state)
{
    ActionFileParser parser;
    parser.actionFiles();
    for (auto _ : state) {
        parser.invalidateActionsCache();
        checkSize(state, parser.actionFiles());
    }
    state.SetItemsProcessed(state.iterations() * kActionCount);
}
BENCHMARK(BM_RebuildAfterInvalidate)->Unit(benchmark::kMillisecond);

// Cached: a lookup by name for every generated action, as a grid rebuild does per icon.
void BM_CachedLookups(benchmark::State& state)
{
    ActionFileParser parser;
    parser.actionFiles();
    QStringList names;
    for (int index = 0; index < kActionCount; ++index)
        names.append(QStringLiteral("Generated Action %1").arg(index));
    for (auto _ : state) {
        for (const QString& name : std::as_const(names))
            benchmark::DoNotOptimize(parser.getActionWithType(name));
    }
    state.SetItemsProcessed(state.iterations() * kActionCount);
}
BENCHMARK(BM_CachedLookups)->Unit(benchmark::kMillisecond);

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A cold catalogue and a rescan of a warm one in turn, round after round.
void printRescanBesideCold()
{
    ActionFileParser warm;
    warm.actionFiles();
    std::vector<double> cold;
    std::vector<double> rescan;
    for (int round = 0; round < kRounds; ++round) {
        cold.push_back(millisecondsOf([] {
            ActionFileParser parser;
            benchmark::DoNotOptimize(parser.actionFiles().size());
        }));
        rescan.push_back(millisecondsOf([&warm] {
            warm.invalidateActionsCache();
            benchmark::DoNotOptimize(warm.actionFiles().size());
        }));
    }
    std::sort(cold.begin(), cold.end());
    std::sort(rescan.begin(), rescan.end());
    const double coldMedian = cold[cold.size() / 2];
    const double rescanMedian = rescan[rescan.size() / 2];
    std::printf("\ncatalogue of %d installed actions, medians of %d rounds in turn:\n", kActionCount, kRounds);
    std::printf("  cold catalogue        %7.2f ms   target: under %.0f ms   %s\n", coldMedian, kColdTargetMs,
                coldMedian < kColdTargetMs ? "MET" : "NOT MET");
    std::printf("  rescan, none changed  %7.2f ms   target: under %.0f ms   %s   (%.1f%% of the cold catalogue)\n",
                rescanMedian, kRescanTargetMs, rescanMedian < kRescanTargetMs ? "MET" : "NOT MET",
                100 * rescanMedian / coldMedian);
}

} // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    if (qEnvironmentVariableIsEmpty("QUILLBIN_SHARE_DIR"))
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any alert (there should be none) is answered at once instead of waiting for a click.
    AlertHelper::setPresenter([](const AlertHelper::Alert& alert) {
        qWarning("alert: %s", qPrintable(alert.title));
        return 0;
    });
    GeneratedActions::install(DirectoryLocations::userActionsDirectory(), kActionCount);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRescanBesideCold();
    return 0;
}
