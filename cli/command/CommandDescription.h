#pragma once

#include "cli/command/Dictionary.h"

#include <span>
#include <string>
#include <string_view>

// What a subcommand declares to ArgumentParser: its fields in declaration order (which is also the
// order of its positional arguments), and an optional check run once the fields are filled. The
// descriptions are constant data, so a run builds nothing before it parses its line.
struct FieldDescription
{
    enum class Kind { Flag, Required, Optional, Repeating };
    enum class Value { Text, Integer, Choice };

    Kind kind = Kind::Required;
    std::string_view name; // the field's name: "actionName" is shown as <action-name>, a flag "json" as --json
    std::string_view help;
    Value value = Value::Text;
    std::span<const std::string_view> choices; // Value::Choice: the accepted words, compared case-sensitively
    char shortName = '\0'; // flags only; '\0' when the flag has no short form
};

struct CommandDescription
{
    std::string_view name;
    std::string_view abstract;
    std::span<const FieldDescription> fields;
    // Given the filled fields, returns the message of a failed check, or an empty text.
    std::string (*validate)(const Dictionary&) = nullptr;
};
