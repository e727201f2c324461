/*
 * Describes the qb subcommands in compile-time tables, parses arguments against them and turns a
 * parsed subcommand into the dictionary to send. Each row of the command table points to its field
 * descriptions, and the rename row adds a check across two fields. Parsed values are looked up
 * again by the names in the tables, so the tables and the code building the request must agree on
 * them. A caller parses first, deals with help and error outcomes, and passes on only a command
 * outcome.
 */
#include "QBCommand.h"

#include "cli/command/ArgumentParser.h"
#include "cli/command/FilePath.h"

#include <utility>

namespace {

using Kind = FieldDescription::Kind;
using Value = FieldDescription::Value;

// Printed word for word and not built from the tables below, so a change to a subcommand or its
// fields has to be made here as well.
constexpr std::string_view kUsageText = R"(Command line interface for Quillbin

USAGE:

Actions:
  qb list                                   List your Quillbin actions
  qb run NAME EVENT [FILES...]              Run a Quillbin action with optional files
                                            EVENT must be either "dragged" or "clicked"

Drop Bar:
  qb list-items [--json]                    List all items currently in Drop Bar
  qb add [--stack] [FILES...]               Add files to Drop Bar, optionally stacking them
  qb rename INDEX [NEW_NAME | --reset]      Rename or reset name of a Drop Bar stack by index (starts at 0)
  qb remove INDEX                           Remove a Drop Bar stack by its index (starts at 0)
  qb lock INDEX                             Lock a Drop Bar stack by its index (starts at 0)
  qb unlock INDEX                           Unlock a Drop Bar stack by its index (starts at 0)
  qb clear                                  Clear all items currently in Drop Bar

UI:
  qb open                                   Open the Quillbin grid
  qb close                                  Close the Quillbin grid
  qb open-dropbar                           Open the floating Drop Bar grid
  qb close-dropbar                          Close the floating Drop Bar grid

  qb help                                   Show this help message)";

constexpr FieldDescription positional(Kind kind,
                                      std::string_view name,
                                      std::string_view help,
                                      Value value = Value::Text,
                                      std::span<const std::string_view> choices = {})
{
    return {kind, name, help, value, choices, '\0'};
}

constexpr FieldDescription flag(std::string_view name, std::string_view help, char shortName = '\0')
{
    return {Kind::Flag, name, help, Value::Text, {}, shortName};
}

constexpr FieldDescription indexField(std::string_view help)
{
    return positional(Kind::Required, "index", help, Value::Integer);
}

// An absent field counts as false. The name must be that of a flag, because std::get throws when
// the field holds a value of another type.
bool isSet(const Dictionary& fields, std::string_view name)
{
    const auto field = fields.find(name);
    return field != fields.end() && std::get<bool>(field->second);
}

std::string validateRename(const Dictionary& fields)
{
    // The two sides are equal when both or neither are given. "rename 0" compares false with false
    // and gets the message; "rename 0 --reset" compares false with true and passes with an empty
    // text. A new name that is an empty text still counts as given, since only its presence is
    // tested.
    if (fields.contains("newName") == isSet(fields, "reset"))
        return "Please provide either a new name or use the --reset flag, but not both.";
    return {};
}

// Kept at namespace scope because the span handed to positional() refers to these elements without
// copying them.
constexpr std::string_view kEvents[] = {"clicked", "dragged"};

constexpr FieldDescription kRunFields[] = {
    positional(Kind::Required, "actionName", "Name of the action to run"),
    positional(Kind::Required, "event", "Event type for the action", Value::Choice, kEvents),
    positional(Kind::Repeating, "files", "Optional files to pass to the action"),
};
constexpr FieldDescription kListItemsFields[] = {flag("json", "Output the list in JSON format.", 'j')};
constexpr FieldDescription kAddFields[] = {
    flag("stack", "Stack multiple files into a single item."),
    positional(Kind::Repeating, "files", "Files to add to Drop Bar"),
};
constexpr FieldDescription kRenameFields[] = {
    indexField("The 0-based index of the stack to rename."),
    positional(Kind::Optional, "newName", "The new name for the stack (omit if using --reset)."),
    flag("reset", "Reset the stack name to its default instead of providing a new name."),
};
constexpr FieldDescription kRemoveFields[] = {indexField("The 0-based index of the stack to remove.")};
constexpr FieldDescription kLockFields[] = {indexField("The 0-based index of the stack to lock.")};
constexpr FieldDescription kUnlockFields[] = {indexField("The 0-based index of the stack to unlock.")};

// request() compares these subcommand names as plain text and looks fields up by the names in
// their descriptions. A name changed only here still compiles, but its fields would silently drop
// out of the request.
constexpr CommandDescription kCommands[] = {
    {"list", "List all available Quillbin actions", {}},
    {"run", "Run a Quillbin action", kRunFields},
    {"list-items", "List all items currently in Drop Bar (optionally in JSON format)", kListItemsFields},
    {"add", "Add files to Drop Bar, optionally stacking them", kAddFields},
    {"rename", "Rename or reset the name of a Drop Bar stack by its index (starts at 0).", kRenameFields,
     validateRename},
    {"remove", "Remove a Drop Bar stack by its index (starts at 0).", kRemoveFields},
    {"lock", "Lock a Drop Bar stack by its index (starts at 0).", kLockFields},
    {"unlock", "Unlock a Drop Bar stack by its index (starts at 0).", kUnlockFields},
    {"clear", "Clear all items from Drop Bar", {}},
    {"open", "Open the Quillbin grid", {}},
    {"close", "Close the Quillbin grid", {}},
    {"open-dropbar", "Open the floating Drop Bar grid", {}},
    {"close-dropbar", "Close the floating Drop Bar grid", {}},
    {QBCommand::helpCommand, "Show help information", {}},
};

// Built at compile time like its tables, so it is ready before any code runs.
constexpr ArgumentParser kParser("qb", "Command line interface for Quillbin", kCommands, QBCommand::helpCommand);

// Copies the named field into the request when the command line has it.
void copyField(const Dictionary& fields, std::string_view name, Dictionary& request, std::string_view key)
{
    // The map's std::less<> lets find() take a string_view as it is; inserting needs an owned
    // std::string key.
    const auto field = fields.find(name);
    if (field != fields.end())
        request.insert_or_assign(std::string(key), field->second);
}

} // namespace

ParseOutcome QBCommand::parse(const std::vector<std::string>& arguments)
{
    return kParser.parse(arguments);
}

std::string_view QBCommand::usageText()
{
    return kUsageText;
}

// Starts from the subcommand's name and adds the fields it has. Absent fields get no entry, so
// "clear" yields the action entry alone.
Dictionary QBCommand::request(const ParseOutcome& command)
{
    const Dictionary& fields = command.fields;
    Dictionary request {{"action", command.command}};
    if (command.command == "run") {
        // The one field whose key changes on the way: actionName in the tables, name in the
        // request.
        copyField(fields, "actionName", request, "name");
        copyField(fields, "event", request, "event");
    } else if (command.command == "list-items") {
        copyField(fields, "json", request, "json");
    } else if (command.command == "add") {
        copyField(fields, "stack", request, "stack");
    } else if (command.command == "rename") {
        // The json and stack flags are copied with whatever value they hold, but reset goes out
        // only when it is true.
        if (isSet(fields, "reset"))
            request.insert_or_assign("reset", true);
        copyField(fields, "newName", request, "newName");
    }
    // Outside the chain because rename, remove, lock and unlock share it; for a subcommand without
    // an index nothing is copied.
    copyField(fields, "index", request, "index");
    const auto files = fields.find("files");
    // Serves both run and add. An empty list is left out, so the request has a files entry only
    // when there is at least one argument.
    if (files != fields.end() && !std::get<std::vector<std::string>>(files->second).empty()) {
        std::vector<std::string> resolved;
        // Relative paths are resolved in this process, whose current folder they refer to. In
        // /tmp, an existing "a.txt" goes out as "/tmp/a.txt", while "hello" stays "hello" if no
        // such file exists. Order and duplicates are kept.
        for (const std::string& argument : std::get<std::vector<std::string>>(files->second))
            resolved.push_back(FilePath::resolve(argument));
        request.insert_or_assign("files", std::move(resolved));
    }
    return request;
}
