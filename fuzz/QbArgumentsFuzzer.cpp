#include "cli/command/QBCommand.h"
#include "cli/text/Utf8Text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Any command line given to qb, its arguments cut at each NUL of the input: parsing it, and making the
// request of what parsed, must neither crash nor trip a sanitizer; help and errors always say something.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments(1);
    for (size_t index = 0; index < size; ++index) {
        if (data[index] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[index]));
    }
    // As qb's own start takes them: invalid UTF-8 replaced.
    for (std::string& argument : arguments)
        argument = Utf8Text::withReplacements(argument);
    const ParseOutcome outcome = QBCommand::parse(arguments);
    switch (outcome.kind) {
    case ParseOutcome::Kind::Command:
        if (outcome.command != QBCommand::helpCommand)
            (void)QBCommand::request(outcome);
        break;
    case ParseOutcome::Kind::Help:
    case ParseOutcome::Kind::Error:
        if (outcome.text.empty())
            __builtin_trap();
        break;
    }
    return 0;
}
