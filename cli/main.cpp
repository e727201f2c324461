/*
 * Runs one qb command: converts the arguments, parses them, then prints a text or submits a
 * request, whose result becomes the exit status. Help and errors return before a BridgeClient is
 * made.
 */
#include "cli/ExitStatus.h"
#include "cli/StandardOutput.h"
#include "cli/bridge/BridgeClient.h"
#include "cli/command/QBCommand.h"
#include "cli/text/Utf8Text.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Arguments are taken as UTF-8, the only encoding a request on the bus can carry.
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program's own name.
    for (int index = 1; index < argc; ++index)
        arguments.push_back(Utf8Text::withReplacements(argv[index]));

    const ParseOutcome outcome = QBCommand::parse(arguments);
    switch (outcome.kind) {
    case ParseOutcome::Kind::Help:
        StandardOutput::print(outcome.text);
        return ExitSuccess;
    case ParseOutcome::Kind::Error:
        StandardOutput::printError(outcome.text);
        return ExitUsage;
    case ParseOutcome::Kind::Command:
        break;
    }
    // The help subcommand arrives as an ordinary command, so it is caught before request().
    if (outcome.command == QBCommand::helpCommand) {
        StandardOutput::printLine(QBCommand::usageText());
        return ExitSuccess;
    }

    BridgeClient client;
    return client.submit(QBCommand::request(outcome));
}
