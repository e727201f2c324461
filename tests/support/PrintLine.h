#pragma once

#include <QString>

#include <cstdio>

// For helper programs that answer their test in lines on standard output: each line goes out at once.
// Header-only, as helpers link only the libraries they exercise.
inline void printLine(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
