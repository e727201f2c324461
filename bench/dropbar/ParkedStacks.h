#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

// The Drop Bar of a user who parked many stacks: settings that hold `count` stacks of one file each,
// every stack with its thumbnail on disk as the application makes them, in the home the environment
// points at now (a BenchHome). The grid database and the settings of a known installation come with
// them, so that the application starts without its first-run steps.
namespace ParkedStacks {

// The homes measured, by their number of stacks: the first, with none, is what the others are
// measured beyond.
inline constexpr int kStackCounts[] = {0, 1000, 10000};
inline constexpr std::size_t kHomeCount = std::size(kStackCounts);
inline constexpr double kTargetKiBPerStack = 4;
inline constexpr double kTargetMsPerStack = 0.1;

bool prepareHome(int count);

// Prints, for each home beyond the first, the memory and time beyond the first home's in the same
// round (samples[home][round]), per stack, beside the targets, and the verdict over all.
void reportPerStack(const char* memoryName,
                    const std::vector<double> memoryMiB[kHomeCount],
                    const char* timeName,
                    const std::vector<double> timeMs[kHomeCount],
                    const char* overallName);

} // namespace ParkedStacks
