#pragma once

#include "cli/command/CommandDescription.h"
#include "cli/command/ParseOutcome.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// A small subcommand parser: the first word picks the subcommand, the rest fill its fields.
// Options may stand anywhere among the positionals; "--" ends the options; "-h" and "--help" ask
// for the help of the command they follow. It produces the help and error texts itself, so the
// caller only prints them.
class ArgumentParser
{
public:
    // Keeps views of its arguments, so it is given constant data that outlives it.
    constexpr ArgumentParser(std::string_view programName,
                             std::string_view abstract,
                             std::span<const CommandDescription> subcommands,
                             std::string_view defaultSubcommand)
        : m_programName(programName)
        , m_abstract(abstract)
        , m_subcommands(subcommands)
        , m_defaultSubcommand(defaultSubcommand)
    {
    }

    ParseOutcome parse(const std::vector<std::string>& arguments) const;

private:
    ParseOutcome parseSubcommand(const CommandDescription& command, std::span<const std::string> words) const;
    ParseOutcome error(const CommandDescription* command, const std::string& message) const;
    std::string rootHelp() const;
    std::string commandHelp(const CommandDescription& command) const;
    std::string usageLine(const CommandDescription* command) const;
    std::string commandPath(const CommandDescription* command) const;

    std::string_view m_programName;
    std::string_view m_abstract;
    std::span<const CommandDescription> m_subcommands;
    std::string_view m_defaultSubcommand;
};
