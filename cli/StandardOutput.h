#pragma once

#include <QString>

namespace StandardOutput {
// Writes the text and one line feed to standard output as UTF-8, flushed at once: a run may print
// results over minutes, and a reader at the other end of a pipe should see each when it comes.
void printLine(const QString& text);
// Writes the text unchanged to standard output or standard error.
void print(const QString& text);
void printError(const QString& text);
} // namespace StandardOutput
