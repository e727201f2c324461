#pragma once

#include <functional>

// Runs the event loop in slices of a millisecond until the condition holds, so that what is timed
// ends as close as possible to the moment it happened; false when it did not hold within the limit.
bool spinUntil(const std::function<bool()>& condition, int limitMilliseconds);
