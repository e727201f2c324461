#pragma once

#include "engine/gridaction/GridAction.h"

#include <functional>

// Script runs through the application's task pipeline, timed, for the benchmarks that set the
// pipeline up in their own process. Every wait gives up after 30 s and ends the benchmark with a
// failure, so a run that never ends (no database, say) never hangs it.
namespace TaskRuns {

// Readies this process's engine for runs: quiet defaults (no sounds, notifications or kept task
// descriptions), the grid database loaded, and the shell's parts a failed run calls (closing the
// grid, the update check) answered with nothing.
void prepareEngine();

// Turns the event loop until the condition holds; ends the process, naming what it waited for, when
// it never does.
void waitUntil(const std::function<bool()>& condition, const char* what);

// Milliseconds from Task::run for a click on the grid action to the run's end (the process reaped
// and its output handled, "QBTaskFinished", with the delay before it taken out by an immediate
// scheduler); waits until the task is gone as well.
double timedTaskRun(const GridActionPtr& gridAction);

} // namespace TaskRuns
