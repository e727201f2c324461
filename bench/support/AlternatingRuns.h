#pragma once

#include <string>
#include <vector>

// Times whole processes side by side: every round starts each command once, in turn, so that a change
// in the machine's load falls on all of them alike, in the order RoundOrder gives it.
namespace AlternatingRuns {

// The wall-clock milliseconds of every measured round, by command (samples[command][round]), after
// the warm-up rounds; the measured rounds should be a multiple of RoundOrder::cycle(commands.size()).
// Empty when a command could not start or did not exit with status 0; the command is named on
// standard error. Each command's output goes to /dev/null.
std::vector<std::vector<double>>
measure(const std::vector<std::vector<std::string>>& commands, int warmupRounds, int rounds);

double median(std::vector<double> values);

// The median over rounds of one command's time divided by another's in the same round.
double medianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators);

} // namespace AlternatingRuns
