#pragma once

// The Drop Bar of a user who parked many stacks: settings that hold `count` stacks of one file each,
// every stack with its thumbnail on disk as the application makes them, in the home the environment
// points at now (a BenchHome). The grid database and the settings of a known installation come with
// them, so that the application starts without its first-run steps.
namespace ParkedStacks {

bool prepareHome(int count);

} // namespace ParkedStacks
