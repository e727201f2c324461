/*
 * Stores one Run Shortcut grid action and runs it again and again, switching the tool's path in
 * the settings between a slow and a quick script. Each run is watched by a StallMeter from before
 * the click until no built-in action is running, and the worst figure of each tool is reported.
 * The home folder and the default settings have to be in place before the database is loaded and
 * the action is stored.
 */
#include "BenchHome.h"
#include "ImmediateScheduler.h"
#include "RoundOrder.h"
#include "StallMeter.h"
#include "TaskRuns.h"
#include "builtin_actions/BuiltInActionsStartup.h"
#include "builtin_actions/shortcut/RunShortcut.h"
#include "builtin_actions/shortcut/ShortcutsTool.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

// The longest stall of the main loop while Run Shortcut checks and runs a shortcut whose tool (its
// path is a setting, so it may be anything) takes 5 s to list the installed shortcuts, beside the same
// run with a tool that lists at once, in turn, round after round. Target: under 50 ms, as for any
// other run: the application goes on serving while the tool works.
namespace {

constexpr int kRounds = 4;
constexpr int kSlowListSeconds = 5;
constexpr double kStallTargetMs = 50;

bool writeTool(const QString& path, int listSeconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Only the list command sleeps and prints a name; any other call exits with 0 at once. With
    // listSeconds 5 the script runs sleep 5, with 0 it runs sleep 0, so the two tools differ in
    // nothing but the delay.
    file.write(QStringLiteral("#!/bin/sh\n"
                              "if [ \"$1\" = list ]; then sleep %1; echo Bench; fi\n"
                              "exit 0\n")
                   .arg(listSeconds)
                   .toUtf8());
    // The script is started as a program, so it needs the execute bit; failing to set it counts as
    // failing to write the tool.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

GridActionPtr storedShortcut()
{
    GridAction action;
    action.setName(QStringLiteral("Run Shortcut"));
    action.setType(QStringLiteral("Run Shortcut"));
    action.setCategory(GridAction::kActionsCategory);
    // Must match the name that the scripts from writeTool() print for list, or the shortcut would
    // not be among the installed ones.
    action.setExtraVariables({{RunShortcut::kShortcutNameKey, QStringLiteral("Bench")}});
    const std::optional<qint64> id = action.createWithReload(false);
    // The action is read back by its new id, so the runs use it as the database holds it. Null
    // when it could not be stored.
    return id ? GridDatabase::sharedGridDatabase().getGridActionWithId(*id) : nullptr;
}

// The longest stall from the click to the run's end, with the tool at that path.
double stallOfRun(const GridActionPtr& action, const QString& tool)
{
    // Set before the click, since the same action serves both tools and this setting alone tells
    // the runs apart.
    UserDefaults::standardUserDefaults().setValue(ShortcutsTool::kToolPathKey, tool);
    // Started before the click, so that work done inside the call itself counts as a stall too.
    const StallMeter meter;
    BuiltInActionRunner::shared().runActionWithClickWithGridAction(action, nullptr);
    TaskRuns::waitUntil([] { return BuiltInActionRunner::shared().runningBuiltInActions().isEmpty(); },
                        "the shortcut's end");
    return meter.longestMilliseconds();
}

} // namespace

int main(int argc, char** argv)
{
    // Both variables are set before QApplication is made, as Qt picks its platform plugin in that
    // constructor.
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const BenchHome home;
    const DelayScheduler::Replacement immediateScheduler
        = DelayScheduler::replaceShared(std::make_unique<ImmediateScheduler>());
    UserDefaults::standardUserDefaults().registerDefaultsFromFile(
        ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist")));
    const QString slowTool = home.path() + QStringLiteral("/slow-shortcuts");
    const QString quickTool = home.path() + QStringLiteral("/quick-shortcuts");
    if (!GridDatabase::sharedGridDatabase().loadDatabase() || !writeTool(slowTool, kSlowListSeconds)
        || !writeTool(quickTool, 0)) {
        std::fprintf(stderr, "shortcut: could not set up the grid database or the tools\n");
        return 1;
    }
    BuiltInActionsStartup::applicationDidFinishLaunching();
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    const GridActionPtr action = storedShortcut();
    if (!action) {
        std::fprintf(stderr, "shortcut: could not store the Run Shortcut grid action\n");
        return 1;
    }

    std::vector<double> slowStalls;
    std::vector<double> quickStalls;
    for (int round = 0; round < kRounds; ++round) {
        for (const std::size_t index : RoundOrder::of(2, static_cast<std::size_t>(round))) {
            if (index == 0)
                slowStalls.push_back(stallOfRun(action, slowTool));
            else
                quickStalls.push_back(stallOfRun(action, quickTool));
        }
    }
    // The worst round counts, not the median: a single long freeze is enough to miss the target. A
    // main loop that waited for the slow list would show about 5000 ms here against the 50
    // allowed. Both vectors hold one figure a round, so kRounds must be at least 1 for the
    // dereference to be valid.
    const double slowest = *std::max_element(slowStalls.begin(), slowStalls.end());
    const double quickest = *std::max_element(quickStalls.begin(), quickStalls.end());
    // The verdict rests on the slow tool alone; the quick one shows what a run costs without the
    // delay. It is only printed, and the exit status is 0 either way.
    std::printf("\nshortcut: longest main-loop stall during a Run Shortcut whose tool lists for %d s, worst of %d: "
                "%.1f ms, beside %.1f ms with a tool that lists at once   target: under %.0f ms   %s\n",
                kSlowListSeconds, kRounds, slowest, quickest, kStallTargetMs,
                slowest < kStallTargetMs ? "MET" : "NOT MET");
    // Done by hand while the application object and the home folder still exist; both go when
    // main() returns.
    GridDatabase::resetShared();
    return 0;
}
