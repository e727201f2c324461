#pragma once

#include "cli/command/Dictionary.h"

#include <functional>
#include <string>
#include <vector>

// What a subcommand declares to ArgumentParser: its fields in declaration order (which is also the
// order of its positional arguments), and an optional check run once the fields are filled.
struct FieldDescription
{
    enum class Kind { Flag, Required, Optional, Repeating };
    enum class Value { Text, Integer, Choice };

    Kind kind = Kind::Required;
    std::string name; // the field's name: "actionName" is shown as <action-name>, a flag "json" as --json
    std::string help;
    Value value = Value::Text;
    std::vector<std::string> choices; // Value::Choice: the accepted words, compared case-sensitively
    char shortName = '\0'; // flags only; '\0' when the flag has no short form
};

struct CommandDescription
{
    std::string name;
    std::string abstract;
    std::vector<FieldDescription> fields;
    // Given the filled fields, returns the message of a failed check, or an empty text.
    std::function<std::string(const Dictionary&)> validate;
};
