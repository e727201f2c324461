#include "BenchHome.h"
#include "GeneratedActions.h"
#include "StallMeter.h"
#include "TaskRuns.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "engine/task/Task.h"
#include "engine/task/TasksController.h"
#include "engine_windows/console/DebugConsoleController.h"
#include "platform/os/DirectoryLocations.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>

// Eight lines of a megabyte each from a real action, through the real runner and the application's
// output reader, while the action console is hidden; then the console is opened. Target: the main loop
// never stalls for 50 ms or more from the opening until the view has caught up. Baseline, in the same
// run: the same 8 MB in lines of 80 characters, opened the same way.
namespace {

constexpr int kLines = 8;
constexpr int kLineBytes = 1000 * 1000;
constexpr int kRounds = 2;
constexpr double kStallTarget = 50.0;

GridActionPtr addAction(const QString& name, int lineLength)
{
    GeneratedActions::writeFile(DirectoryLocations::userActionsDirectory() + QStringLiteral("/%1.quillbin").arg(name),
                                QStringLiteral("#!/usr/bin/env ruby\n# Quillbin Action Info\n# Name: %1\n"
                                               "# Handles: Files, Text\n# Events: Clicked\n\n"
                                               "line = ('o' * %2) + \"\\n\"\n"
                                               "(%3 / line.bytesize).times { $stdout.write(line) }\n")
                                    .arg(name)
                                    .arg(lineLength - 1)
                                    .arg(kLines * kLineBytes)
                                    .toUtf8());
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    GridAction action;
    action.setName(name);
    action.setType(name);
    action.setCategory(GridAction::kActionsCategory);
    return GridDatabase::sharedGridDatabase().getGridActionWithId(action.createWithReload(false).value_or(0));
}

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

struct Opening
{
    double longestStall = 0;
    double longestBusy = 0;
    double seconds = 0;
};

// Runs the action with the console hidden, then measures the opening until the view shows it all.
Opening openAfterRun(const GridActionPtr& action, DebugConsoleController& console)
{
    console.clear();
    console.hide();
    TaskPtr task = Task::create();
    task->setGridAction(action);
    task->setEvent(QStringLiteral("clicked"));
    TasksController::sharedTasksController().runTask(task);
    waitUntil([] { return !TasksController::sharedTasksController().hasTasks(); });
    // The end of a run that holds no command opens the console: it is hidden again, to be opened here.
    console.hide();
    QCoreApplication::processEvents();

    const StallMeter stalls;
    console.showDebugConsole();
    waitUntil([&] { return !console.history().hasChanges(); });
    // The last batch is painted in the turns after it.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    return {stalls.longestMilliseconds(), stalls.longestBusyMilliseconds(), stalls.elapsedSeconds()};
}

const char* verdict(bool met)
{
    return met ? "MET" : "NOT MET";
}

} // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TaskRuns::prepareEngine();
    const GridActionPtr longLines = addAction(QStringLiteral("LongLines"), kLineBytes);
    const GridActionPtr shortLines = addAction(QStringLiteral("ShortLines"), 80);
    if (!longLines || !shortLines) {
        std::fprintf(stderr, "console_long_lines: the actions could not be added\n");
        return 1;
    }
    const std::unique_ptr<DebugConsoleController> console = DebugConsoleController::makeShared();

    Opening worstLong;
    Opening worstShort;
    for (int round = 1; round <= kRounds; ++round) {
        const Opening baseline = openAfterRun(shortLines, *console);
        const Opening measured = openAfterRun(longLines, *console);
        std::printf("round %d: lines of 80: stall %.1f ms (busy %.1f ms), %.2f s | lines of 1 MB: stall %.1f ms (busy "
                    "%.1f ms), %.2f s\n",
                    round, baseline.longestStall, baseline.longestBusy, baseline.seconds, measured.longestStall,
                    measured.longestBusy, measured.seconds);
        std::fflush(stdout);
        const auto worse = [](Opening& worst, const Opening& opening) {
            worst.longestStall = std::max(worst.longestStall, opening.longestStall);
            worst.longestBusy = std::max(worst.longestBusy, opening.longestBusy);
            worst.seconds = std::max(worst.seconds, opening.seconds);
        };
        worse(worstShort, baseline);
        worse(worstLong, measured);
    }

    std::printf("\nconsole_long_lines: %d lines of 1 MB, then the console opened\n", kLines);
    std::printf("console_long_lines: longest main-loop stall %.1f ms (baseline, the same output in lines of 80: "
                "%.1f ms); target < %.0f ms: %s\n",
                worstLong.longestStall, worstShort.longestStall, kStallTarget,
                verdict(worstLong.longestStall < kStallTarget));
    std::printf("console_long_lines: most processor time the main thread used within one stall %.1f ms (baseline "
                "%.1f ms); until the view caught up %.2f s (baseline %.2f s)\n",
                worstLong.longestBusy, worstShort.longestBusy, worstLong.seconds, worstShort.seconds);
    return 0;
}
