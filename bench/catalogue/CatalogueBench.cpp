#include "BenchHome.h"
#include "GeneratedActions.h"
#include "engine/catalogue/ActionFileParser.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/widgets/AlertHelper.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <benchmark/benchmark.h>

// Building the action catalogue from 500 installed actions (half bundles, half single scripts) beside
// the application's own, as every grid rebuild and task run does after dropping the cache, and the
// lookups that follow it. Target: a cold catalogue in under 50 ms on one core.
namespace {

constexpr int kActionCount = 500;

void installActions()
{
    const QString folder = DirectoryLocations::userActionsDirectory();
    for (int index = 0; index < kActionCount; ++index) {
        if (index % 2 == 0) {
            const QString bundle = folder + QStringLiteral("/Generated %1.qbbundle").arg(index);
            QDir().mkpath(bundle);
            GeneratedActions::writeFile(
                bundle + (index % 4 == 0 ? QStringLiteral("/action.py") : QStringLiteral("/action.rb")),
                GeneratedActions::script(index));
        } else {
            GeneratedActions::writeFile(folder + QStringLiteral("/Generated %1.quillbin").arg(index),
                                        GeneratedActions::script(index));
        }
    }
}

void checkSize(benchmark::State& state, const ActionFileList& actionFiles)
{
    const auto userActions = std::count_if(actionFiles.begin(), actionFiles.end(),
                                           [](const ActionFilePtr& actionFile) { return actionFile->isUserScript(); });
    if (userActions != kActionCount)
        state.SkipWithError("the catalogue did not list the generated actions");
}

// The first catalogue of the process also asks the desktop for its mail handler (xdg-mime), which
// is slow and answered from memory afterwards.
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

// What a grid rebuild pays: the cache dropped and every header read again.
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
    installActions();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
