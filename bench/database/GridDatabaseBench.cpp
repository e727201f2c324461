/*
 * Times three reads of one shared, filled database: the whole grid, one category and the first use
 * of an icon. main() first points the data and configuration folders at a temporary one, then
 * loads the database, adds the rows and saves an icon for the first action. The benchmarks run
 * only after that, because they rely on the row count and on that icon.
 */
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "engine/icons/Icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Reading the grid: 1,000 grid actions with six option values each, one of them binary, as the grid
// does at every rebuild. Icons are left to their first use, so the read itself decodes none.
namespace {

constexpr int kActionCount = 1000;

void fillGrid(GridDatabase& database)
{
    // One transaction spans all the inserts, so the fill does not pay for a commit per statement.
    database.runQuery(QStringLiteral("BEGIN"));
    for (int index = 0; index < kActionCount; ++index) {
        // The categories alternate: index 0 goes to 1, index 1 to 2, which leaves 500 actions in
        // each.
        const QVariantMap dict {
            {QStringLiteral("name"), QStringLiteral("Action %1").arg(index)},
            {QStringLiteral("services_key"), QVariant()},
            {QStringLiteral("type"), QStringLiteral("SFTP Upload")},
            {QStringLiteral("category_id"), qint64(index % 2 + 1)},
            {QStringLiteral("position"), qint64(index)},
            {QStringLiteral("bundled_icon"), QVariant()},
            {QStringLiteral("using_default_icon"), 1},
        };
        // The bookmark is 120 equal bytes; the cast wraps, so index 300 gives bytes of 44.
        const QVariantMap values {
            {QStringLiteral("server"), QStringLiteral("host%1.example.org").arg(index)},
            {QStringLiteral("port"), qint64(22)},
            {QStringLiteral("username"), QStringLiteral("user%1").arg(index)},
            {QStringLiteral("path"), QStringLiteral("/srv/uploads/%1").arg(index)},
            {QStringLiteral("url"), QStringLiteral("https://host%1.example.org/files/").arg(index)},
            {QStringLiteral("bookmark"), QByteArray(120, char(index))},
        };
        database.addAction(dict, values);
    }
    database.runQuery(QStringLiteral("COMMIT"));
}

void BM_ReadAllGridActions(benchmark::State& state)
{
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    for (auto _ : state) {
        const QList<GridActionPtr> actions = database.getAllActions();
        benchmark::DoNotOptimize(actions.size());
        // The count must match exactly, so a row too many or too few marks the run as an error
        // instead of giving a misleading time.
        if (actions.size() != kActionCount)
            state.SkipWithError("the grid did not read back whole");
    }
    // Counted in actions, so the reported rate is actions per second, not whole reads.
    state.SetItemsProcessed(state.iterations() * kActionCount);
}
BENCHMARK(BM_ReadAllGridActions)->Unit(benchmark::kMillisecond);

void BM_ReadOneCategory(benchmark::State& state)
{
    // Category 2 holds the odd indexes, half of what fillGrid() added.
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(database.getActionsForCategory(2).size());
}
BENCHMARK(BM_ReadOneCategory)->Unit(benchmark::kMillisecond);

// What showing one icon costs the first time: its cached 512 by 512 PNG is decoded.
void BM_FirstUseOfACachedIcon(benchmark::State& state)
{
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    const QList<GridActionPtr> actions = database.getAllActions();
    for (auto _ : state) {
        state.PauseTiming();
        // The action is read anew in each pass because its icon is loaded at first use. The clock
        // stands still meanwhile, so the query is not counted.
        const GridActionPtr action = database.getGridActionWithId(actions.first()->aId());
        state.ResumeTiming();
        benchmark::DoNotOptimize(action->icon().isNull());
    }
}
BENCHMARK(BM_FirstUseOfACachedIcon)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    // These are set before the application and the shared database are created, so that both start
    // with the temporary folders.
    qputenv("XDG_DATA_HOME", QFile::encodeName(sandbox.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.path() + QStringLiteral("/config")));
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    // Offscreen is only the default, which lets the bench run without a display; a platform
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    benchmark::Initialize(&argc, argv);
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    if (!database.loadDatabase())
        return 1;
    fillGrid(database);
    // At four bytes a pixel, this decodes to 1,048,576 bytes.
    QImage icon(512, 512, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    // The icon is stored under an action's id, so the rows must exist first.
    // BM_FirstUseOfACachedIcon picks its action by the same call.
    Icons::sharedIcons().saveIcon(icon, database.getAllActions().first()->aId());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
