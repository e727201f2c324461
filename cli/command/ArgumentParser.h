#pragma once

#include "cli/command/CommandDescription.h"
#include "cli/command/ParseOutcome.h"

#include <span>
#include <string>
#include <vector>

// A small subcommand parser: the first word picks the subcommand, the rest fill its fields.
// Options may stand anywhere among the positionals; "--" ends the options; "-h" and "--help" ask
// for the help of the command they follow. It produces the help and error texts itself, so the
// caller only prints them.
class ArgumentParser
{
public:
    ArgumentParser(std::string programName,
                   std::string abstract,
                   std::vector<CommandDescription> subcommands,
                   std::string defaultSubcommand);

    ParseOutcome parse(const std::vector<std::string>& arguments) const;

private:
    ParseOutcome parseSubcommand(const CommandDescription& command, std::span<const std::string> words) const;
    ParseOutcome error(const CommandDescription* command, const std::string& message) const;
    std::string rootHelp() const;
    std::string commandHelp(const CommandDescription& command) const;
    std::string usageLine(const CommandDescription* command) const;
    std::string commandPath(const CommandDescription* command) const;

    std::string m_programName;
    std::string m_abstract;
    std::vector<CommandDescription> m_subcommands;
    std::string m_defaultSubcommand;
};
