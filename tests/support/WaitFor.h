#pragma once

#include <functional>

// Runs the event loop until the condition holds; false when it still does not after the time-out.
// Tests wait on conditions, never for a fixed time.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
