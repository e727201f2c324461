#pragma once

#include "cli/command/Dictionary.h"
#include "cli/command/ParseOutcome.h"

#include <string>
#include <string_view>
#include <vector>

// The qb command line: its subcommands and their fields, the fixed usage text of "qb help", and
// the request dictionary that each parsed subcommand sends to the application.
class QBCommand
{
public:
    static constexpr std::string_view helpCommand = "help";

    static ParseOutcome parse(const std::vector<std::string>& arguments);
    static std::string_view usageText();

    // The request for a parsed subcommand other than help, without its request id.
    static Dictionary request(const ParseOutcome& command);
};
