/*
 * Turns a command line into a ParseOutcome: a command with its filled fields, a help text or an
 * error text. parse picks the subcommand; parseSubcommand first looks for a help request, then
 * sorts the words into flags and positionals, and only then hands the positionals to the fields in
 * declaration order. The first problem found ends the parse. Labels in help, usage and errors come
 * from the same helpers that findFlag's spelling relies on, so a field's name is its single
 * source.
 */
#include "ArgumentParser.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kLabelWidth = 22;
constexpr std::string_view kHelpLabel = "-h, --help";
constexpr std::string_view kHelpText = "Show help information.";

bool isHelpOption(std::string_view word)
{
    return word == "-h" || word == "--help";
}

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number may end in one line feed, as a line read from a file or a here-string can leave it, and
// is still taken as that number.
std::string_view withoutFinalLineFeed(std::string_view word)
{
    // Only one line feed is dropped, so "5" followed by two of them is still refused as a number.
    return word.ends_with('\n') ? word.substr(0, word.size() - 1) : word;
}

// A negative number is a value, not an option: indices may be negative (the application answers
// them as out of bounds), and no command declares a numeric short option.
bool isOptionLike(std::string_view word)
{
    const std::string_view number = withoutFinalLineFeed(word);
    const bool negativeNumber = number.starts_with('-') && isDigits(number.substr(1));
    // A lone "-" is a positional by the size test. "-5" is one too, while "-5x" counts as an
    // option because not all of it is digits.
    return word.size() > 1 && word.starts_with('-') && !negativeNumber;
}

// An optional sign and decimal digits that fit a 64-bit integer.
std::optional<long long> wholeNumber(std::string_view word)
{
    std::string_view number = withoutFinalLineFeed(word);
    const bool hasSign = number.starts_with('+') || number.starts_with('-');
    // At most one sign is taken off before the digit test, so "+-5" fails here, as does a sign
    // with no digits.
    if (!isDigits(hasSign ? number.substr(1) : number))
        return std::nullopt;
    // from_chars reads a minus sign but no plus sign.
    if (number.starts_with('+'))
        number.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The digits are known to be good by now, so what fails here is the range: 9223372036854775808
    // is one too many and is refused, not clamped.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

// Puts a dash before each capital and lowers it: "actionName" becomes "action-name". A run of
// capitals is split letter by letter, and a leading capital would give a leading dash, so names
// should start in lower case.
std::string kebabCase(std::string_view fieldName)
{
    std::string result;
    for (const char character : fieldName) {
        if (character >= 'A' && character <= 'Z') {
            result += '-';
            result += static_cast<char>(character - 'A' + 'a');
        } else {
            result += character;
        }
    }
    return result;
}

std::string positionalLabel(const FieldDescription& field)
{
    return '<' + kebabCase(field.name) + '>';
}

std::string flagLabel(const FieldDescription& field)
{
    const std::string longName = "--" + kebabCase(field.name);
    return field.shortName == '\0' ? longName : std::string {'-', field.shortName} + ", " + longName;
}

// Texts start at column 24 in both branches: two spaces of indent plus the label padded to 22. A
// label of 22 characters or more gets a line to itself, with the text on the next line at that
// same column.
std::string helpRow(std::string_view label, std::string_view text)
{
    std::string row = "  ";
    row += label;
    if (label.size() >= kLabelWidth) {
        row += '\n';
        row.append(kLabelWidth + 2, ' ');
    } else {
        row.append(kLabelWidth - label.size(), ' ');
    }
    row += text;
    row += '\n';
    return row;
}

template<typename Words>
std::string joined(const Words& words, std::string_view separator)
{
    std::string text;
    for (std::string_view word : words) {
        if (!text.empty())
            text += separator;
        text += word;
    }
    return text;
}

std::string quotedChoices(std::span<const std::string_view> choices)
{
    std::vector<std::string> quoted;
    for (std::string_view choice : choices)
        quoted.push_back('\'' + std::string(choice) + '\'');
    // Returns before back() and pop_back(), which must not be called on an empty list. Three
    // choices come out as 'a', 'b' or 'c', two as 'a' or 'b'.
    if (quoted.size() < 2)
        return joined(quoted, {});
    const std::string last = std::move(quoted.back());
    quoted.pop_back();
    return joined(quoted, ", ") + " or " + last;
}

// Compares the whole word, so neither joined short flags such as "-ab" nor a value attached with
// "=" matches. The result points into the command's constant field data; null means that no flag
// has this spelling.
const FieldDescription* findFlag(const CommandDescription& command, std::string_view word)
{
    for (const FieldDescription& field : command.fields) {
        if (field.kind != FieldDescription::Kind::Flag)
            continue;
        if (word == "--" + kebabCase(field.name))
            return &field;
        if (field.shortName != '\0' && word == std::string {'-', field.shortName})
            return &field;
    }
    return nullptr;
}

// Converts one word for a positional field; returns an error message when the word does not fit.
std::string convert(const FieldDescription& field, const std::string& word, DictionaryValue& value)
{
    const std::string invalid = "The value '" + word + "' is invalid for '" + positionalLabel(field) + '\'';
    switch (field.value) {
    case FieldDescription::Value::Text:
        // Text is stored exactly as given, with any final line feed; only integers have it
        // dropped.
        value = word;
        return {};
    case FieldDescription::Value::Integer: {
        const std::optional<long long> number = wholeNumber(word);
        if (!number)
            return invalid + ". Please provide a whole number.";
        value = *number;
        return {};
    }
    case FieldDescription::Value::Choice:
        if (std::find(field.choices.begin(), field.choices.end(), word) == field.choices.end())
            return invalid + ". Please provide one of " + quotedChoices(field.choices) + '.';
        value = word;
        return {};
    }
    // Reached only if the field's value kind is none of the three above.
    return invalid;
}

} // namespace

ParseOutcome ArgumentParser::parse(const std::vector<std::string>& arguments) const
{
    // The default subcommand is taken only for an entirely empty line. It gets an empty
    // dictionary, without the false entries for flags and without the validate call that
    // parseSubcommand would make.
    if (arguments.empty())
        return {ParseOutcome::Kind::Command, std::string(m_defaultSubcommand), {}, {}};
    const std::string& first = arguments.front();
    if (isHelpOption(first))
        return {ParseOutcome::Kind::Help, {}, {}, rootHelp()};
    for (const CommandDescription& command : m_subcommands) {
        if (command.name == first)
            return parseSubcommand(command, std::span(arguments).subspan(1));
    }
    // Options are not passed on to the default subcommand, so a leading flag is an error even if
    // that subcommand declares it.
    if (first.starts_with('-'))
        return error(nullptr, "Unknown option '" + first + '\'');
    return error(nullptr, "Unknown subcommand '" + first + '\'');
}

ParseOutcome ArgumentParser::parseSubcommand(const CommandDescription& command,
                                             std::span<const std::string> words) const
{
    // A help request wins over any other problem of the line, as it does in most tools.
    for (const std::string& word : words) {
        // Behind "--" the word "--help" is an ordinary value, so the search stops there.
        if (word == "--")
            break;
        if (isHelpOption(word))
            return {ParseOutcome::Kind::Help, std::string(command.name), {}, commandHelp(command)};
    }

    Dictionary values;
    std::vector<std::string> positionals;
    bool literal = false;
    for (const std::string& word : words) {
        // Only the first "--" is a separator; a second one arrives with literal set and is kept as
        // a positional.
        if (!literal && word == "--") {
            literal = true;
        } else if (!literal && isOptionLike(word)) {
            const FieldDescription* flag = findFlag(command, word);
            if (!flag)
                return error(&command, "Unknown option '" + word + '\'');
            // The key is the field's declared name, not the spelling typed, so "-j" and "--json"
            // would fill the same entry. Repeating a flag changes nothing.
            values.insert_or_assign(std::string(flag->name), true);
        } else {
            positionals.push_back(word);
        }
    }

    // Index of the first positional not yet taken; it never exceeds their number, which keeps the
    // iterator range below valid.
    std::size_t next = 0;
    for (const FieldDescription& field : command.fields) {
        switch (field.kind) {
        case FieldDescription::Kind::Flag:
            // Adds false only where the line did not set the flag, so every declared flag has an
            // entry by the time validate runs.
            values.try_emplace(std::string(field.name), false);
            break;
        case FieldDescription::Kind::Repeating:
            // Takes all the positionals that are left, possibly none, and then stores an empty
            // list. Nothing remains for a field declared after it, so a repeating field belongs
            // last among the positionals.
            values.insert_or_assign(std::string(field.name),
                                    std::vector<std::string>(positionals.begin() + next, positionals.end()));
            next = positionals.size();
            break;
        case FieldDescription::Kind::Required:
        case FieldDescription::Kind::Optional:
            // A missing optional field gets no entry at all, so readers of the dictionary must
            // test for its presence. Required fields should be declared before optional ones,
            // because words are handed out strictly in order.
            if (next < positionals.size()) {
                DictionaryValue value;
                const std::string message = convert(field, positionals.at(next++), value);
                if (!message.empty())
                    return error(&command, message);
                values.insert_or_assign(std::string(field.name), std::move(value));
            } else if (field.kind == FieldDescription::Kind::Required) {
                return error(&command, "Missing expected argument '" + positionalLabel(field) + '\'');
            }
            break;
        }
    }
    if (next < positionals.size())
        return error(&command, "Unexpected argument '" + positionals.at(next) + '\'');

    // Runs last, so a check can count on converted values and on the presence of all flags and
    // required fields. A null pointer means the command has no check of its own.
    if (command.validate) {
        const std::string message = command.validate(values);
        if (!message.empty())
            return error(&command, message);
    }
    return {ParseOutcome::Kind::Command, std::string(command.name), std::move(values), {}};
}

// A null command stands for the program itself: the usage line and the help hint then name no
// subcommand, and the outcome carries an empty name.
ParseOutcome ArgumentParser::error(const CommandDescription* command, const std::string& message) const
{
    const std::string text = "Error: " + message + "\nUsage: " + usageLine(command) + "\n  See '" + commandPath(command)
        + " --help' for more information.\n";
    return {ParseOutcome::Kind::Error, command ? std::string(command->name) : std::string(), {}, text};
}

std::string ArgumentParser::rootHelp() const
{
    std::string text = "OVERVIEW: " + std::string(m_abstract) + "\n\nUSAGE: " + usageLine(nullptr) + "\n\nOPTIONS:\n"
        + helpRow(kHelpLabel, kHelpText) + "\nSUBCOMMANDS:\n";
    for (const CommandDescription& command : m_subcommands) {
        const std::string label = std::string(command.name) + (command.name == m_defaultSubcommand ? " (default)" : "");
        text += helpRow(label, command.abstract);
    }
    return text + "\n  See '" + std::string(m_programName) + " <subcommand> --help' for detailed help.\n";
}

std::string ArgumentParser::commandHelp(const CommandDescription& command) const
{
    std::string arguments;
    std::string options;
    for (const FieldDescription& field : command.fields) {
        if (field.kind == FieldDescription::Kind::Flag) {
            options += helpRow(flagLabel(field), field.help);
        } else {
            // Lists the accepted words behind the help text, as in "(values: a, b)", so the
            // descriptions need not repeat them.
            const std::string values = field.value == FieldDescription::Value::Choice
                ? " (values: " + joined(field.choices, ", ") + ')'
                : std::string();
            arguments += helpRow(positionalLabel(field), std::string(field.help) + values);
        }
    }
    // Help is not a declared field, so its row is added by hand, after the flags; the options
    // section is therefore never empty, unlike the arguments section.
    options += helpRow(kHelpLabel, kHelpText);

    std::string text = "OVERVIEW: " + std::string(command.abstract) + "\n\nUSAGE: " + usageLine(&command) + "\n\n";
    if (!arguments.empty())
        text += "ARGUMENTS:\n" + arguments + '\n';
    return text + "OPTIONS:\n" + options;
}

std::string ArgumentParser::usageLine(const CommandDescription* command) const
{
    if (!command)
        return std::string(m_programName) + " <subcommand>";
    // Fields follow in declaration order, flags by their long name only: a required "actionName"
    // and a flag "json" give "<action-name> [--json]" after the command path.
    std::string line = commandPath(command);
    for (const FieldDescription& field : command->fields) {
        switch (field.kind) {
        case FieldDescription::Kind::Flag:
            line += " [--" + kebabCase(field.name) + ']';
            break;
        case FieldDescription::Kind::Required:
            line += ' ' + positionalLabel(field);
            break;
        case FieldDescription::Kind::Optional:
            line += " [" + positionalLabel(field) + ']';
            break;
        case FieldDescription::Kind::Repeating:
            line += " [" + positionalLabel(field) + " ...]";
            break;
        }
    }
    return line;
}

std::string ArgumentParser::commandPath(const CommandDescription* command) const
{
    std::string path(m_programName);
    if (command)
        path += ' ' + std::string(command->name);
    return path;
}
