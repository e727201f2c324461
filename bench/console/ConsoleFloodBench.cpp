#include "BenchHome.h"
#include "GeneratedActions.h"
#include "ProcessMemory.h"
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
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// 500 MB of output in lines of 80 characters from a real action, through the real runner and the
// application's output reader, into the action console. Targets: the main loop never stalls for 50 ms
// or more, and the peak resident memory of the process stays under 100 MiB. The console is on screen
// all through rounds B; in rounds A, alternating with them, it is hidden until the end of the run
// opens it (output that holds no command fails the run), the floor for the same reading and parsing.
// The idle process before the first round is the memory baseline.
namespace {

constexpr qint64 kOutputBytes = 500LL * 1000 * 1000;
constexpr int kRounds = 2;
constexpr double kStallTarget = 50.0;
constexpr double kMemoryTarget = 100.0;

struct Round
{
    double seconds = 0;
    double longestStall = 0;
    double longestBusy = 0;
    double peakMiB = 0;
};

GridActionPtr addFloodAction()
{
    GeneratedActions::writeFile(DirectoryLocations::userActionsDirectory() + QStringLiteral("/Flood.quillbin"),
                                QStringLiteral("#!/usr/bin/env ruby\n# Quillbin Action Info\n# Name: Flood\n"
                                               "# Handles: Files, Text\n# Events: Clicked\n\n"
                                               "lines = (('o' * 79) + \"\\n\") * 1000\n"
                                               "(%1 / lines.bytesize).times { $stdout.write(lines) }\n")
                                    .arg(kOutputBytes)
                                    .toUtf8());
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    GridAction action;
    action.setName(QStringLiteral("Flood"));
    action.setType(QStringLiteral("Flood"));
    action.setCategory(GridAction::kActionsCategory);
    return GridDatabase::sharedGridDatabase().getGridActionWithId(action.createWithReload(false).value_or(0));
}

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// One flood, measured from the start of the run until the console shows its end.
Round flood(const GridActionPtr& action, DebugConsoleController& console, bool shown)
{
    console.clear();
    if (shown)
        console.showDebugConsole();
    else
        console.hide();
    QCoreApplication::processEvents();
    ProcessMemory::resetOwnPeak();

    const StallMeter stalls;

    TaskPtr task = Task::create();
    task->setGridAction(action);
    task->setEvent(QStringLiteral("clicked"));
    TasksController::sharedTasksController().runTask(task);
    waitUntil([&] { return !TasksController::sharedTasksController().hasTasks() && !console.history().hasChanges(); });

    Round round;
    round.seconds = stalls.elapsedSeconds();
    round.longestStall = stalls.longestMilliseconds();
    round.longestBusy = stalls.longestBusyMilliseconds();
    round.peakMiB = ProcessMemory::statusMiB(QStringLiteral("self"), "VmHWM");
    return round;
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
    const GridActionPtr action = addFloodAction();
    if (!action) {
        std::fprintf(stderr, "console_flood: the flood action could not be added\n");
        return 1;
    }
    const std::unique_ptr<DebugConsoleController> console = DebugConsoleController::makeShared();
    QCoreApplication::processEvents();
    const double idleMiB = ProcessMemory::statusMiB(QStringLiteral("self"), "VmRSS");

    std::vector<Round> hidden;
    std::vector<Round> shown;
    for (int round = 0; round < kRounds; ++round) {
        hidden.push_back(flood(action, *console, false));
        shown.push_back(flood(action, *console, true));
        std::printf("round %d: A hidden %.1f s, stall %.1f ms (busy %.1f ms), peak %.1f MiB | B shown %.1f s, stall "
                    "%.1f ms (busy %.1f ms), peak %.1f MiB\n",
                    round + 1, hidden.back().seconds, hidden.back().longestStall, hidden.back().longestBusy,
                    hidden.back().peakMiB, shown.back().seconds, shown.back().longestStall, shown.back().longestBusy,
                    shown.back().peakMiB);
        std::fflush(stdout);
    }

    const auto worst = [](const std::vector<Round>& rounds, double Round::*figure) {
        double value = 0;
        for (const Round& round : rounds)
            value = std::max(value, round.*figure);
        return value;
    };
    const double stall = worst(shown, &Round::longestStall);
    const double peak = worst(shown, &Round::peakMiB);
    std::printf("\nconsole_flood: 500 MB of output in lines, console shown; idle process %.1f MiB before\n", idleMiB);
    std::printf("console_flood: longest main-loop stall %.1f ms (hidden console %.1f ms); target < %.0f ms: %s\n",
                stall, worst(hidden, &Round::longestStall), kStallTarget, verdict(stall < kStallTarget));
    std::printf("console_flood: most processor time the main thread used within one stall %.1f ms (hidden console "
                "%.1f ms); the rest of a stall the thread waited for a processor\n",
                worst(shown, &Round::longestBusy), worst(hidden, &Round::longestBusy));
    std::printf("console_flood: peak resident memory %.1f MiB (hidden console %.1f MiB); target < %.0f MiB: %s\n", peak,
                worst(hidden, &Round::peakMiB), kMemoryTarget, verdict(peak < kMemoryTarget));
    std::printf("console_flood: console holds %lld characters, %lld lines dropped\n",
                static_cast<long long>(console->history().size()),
                static_cast<long long>(console->history().droppedLines()));
    return 0;
}
