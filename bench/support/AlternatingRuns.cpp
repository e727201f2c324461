/*
 * Runs each command as a child process and turns the run times into medians. measure drives the
 * rounds and calls timeOnce for one command at a time, so no two of them overlap. medianRatio
 * pairs the times by position before taking the median, which needs both lists to be in the same
 * round order, as measure fills them.
 */
#include "AlternatingRuns.h"

#include "RoundOrder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Milliseconds from starting the command to its end, or a negative number when it failed.
double timeOnce(const std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // The array borrows the strings' memory, so command must outlive the spawn, and it ends with
    // the null pointer that argv needs.
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    timespec start {};
    timespec end {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    // posix_spawn does no PATH search, so the command's first word has to be a path.
    const int spawned = posix_spawn(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
    int status = 0;
    const bool ended = spawned == 0 && waitpid(child, &status, 0) == child;
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // The nanosecond part may be negative and the sum still holds: from 1.9 s to 2.1 s is 1000 -
    // 800 = 200 ms.
    return static_cast<double>(end.tv_sec - start.tv_sec) * 1e3
        + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
}

} // namespace

std::vector<std::vector<double>>
AlternatingRuns::measure(const std::vector<std::vector<std::string>>& commands, int warmupRounds, int rounds)
{
    std::vector<std::vector<double>> samples(commands.size());
    for (int round = 0; round < warmupRounds + rounds; ++round) {
        for (const std::size_t index : RoundOrder::of(commands.size(), static_cast<std::size_t>(round))) {
            const double milliseconds = timeOnce(commands[index]);
            if (milliseconds < 0) {
                std::fprintf(stderr, "%s failed\n", commands[index].front().c_str());
                // One failure discards the samples of all commands, warm-up rounds included.
                return {};
            }
            if (round >= warmupRounds)
                samples[index].push_back(milliseconds);
        }
    }
    return samples;
}

double AlternatingRuns::median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // For 1, 2, 3, 4 the middle index is 2, giving (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double AlternatingRuns::medianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators)
{
    std::vector<double> ratios;
    for (std::size_t index = 0; index < numerators.size() && index < denominators.size(); ++index)
        ratios.push_back(numerators[index] / denominators[index]);
    return median(ratios);
}
