#pragma once

#include "cli/command/Dictionary.h"

#include <string>

// The result of parsing a command line: a subcommand with its fields filled (flags as bool, integers
// as long long, repeating positionals as a list of texts, absent optional positionals left out), or a
// text to print before ending: help for standard output, an error for standard error.
struct ParseOutcome
{
    enum class Kind { Command, Help, Error };

    Kind kind = Kind::Command;
    std::string command;
    Dictionary fields;
    std::string text;
};
