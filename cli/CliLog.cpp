/*
 * Prefixes each diagnostic with "qb: " and ends its line.
 */
#include "CliLog.h"

#include "cli/StandardOutput.h"

#include <cstdlib>
#include <string>

void CliLog::debug(std::string_view text)
{
    // Read once, at the first call; an empty value also counts as set.
    static const bool enabled = std::getenv("QUILLBIN_CLI_DEBUG") != nullptr;
    if (enabled)
        StandardOutput::printError("qb: " + std::string(text) + '\n');
}
