/*
 * Passes all printing through one helper that writes the bytes and flushes the stream each time.
 */
#include "StandardOutput.h"

#include <cstdio>

namespace {
void write(std::FILE* stream, std::string_view text, bool lineFeed)
{
    // Written by length, so the view needs no terminating null.
    std::fwrite(text.data(), 1, text.size(), stream);
    if (lineFeed)
        std::fputc('\n', stream);
    std::fflush(stream);
}
} // namespace

void StandardOutput::printLine(std::string_view text)
{
    write(stdout, text, true);
}

void StandardOutput::print(std::string_view text)
{
    write(stdout, text, false);
}

void StandardOutput::printError(std::string_view text)
{
    write(stderr, text, false);
}
