#pragma once

#include <string_view>

namespace StandardOutput {
// Writes the text and one line feed to standard output, flushed at once: a run may print results
// over minutes, and a reader at the other end of a pipe should see each when it comes.
void printLine(std::string_view text);
// Writes the text unchanged to standard output or standard error.
void print(std::string_view text);
void printError(std::string_view text);
} // namespace StandardOutput
