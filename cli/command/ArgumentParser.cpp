#include "ArgumentParser.h"

#include <QRegularExpression>

#include <utility>

namespace {

constexpr qsizetype kLabelWidth = 22;
const QString kHelpLabel = QStringLiteral("-h, --help");
const QString kHelpText = QStringLiteral("Show help information.");

bool isHelpOption(const QString& word)
{
    return word == QLatin1String("-h") || word == QLatin1String("--help");
}

// A negative number is a value, not an option: indices may be negative (the application answers
// them as out of bounds), and no command declares a numeric short option.
bool isOptionLike(const QString& word)
{
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9]+$"));
    return word.size() > 1 && word.startsWith(QLatin1Char('-')) && !negativeNumber.match(word).hasMatch();
}

QString kebabCase(const QString& fieldName)
{
    QString result;
    for (const QChar character : fieldName) {
        if (character.isUpper()) {
            result += QLatin1Char('-');
            result += character.toLower();
        } else {
            result += character;
        }
    }
    return result;
}

QString positionalLabel(const FieldDescription& field)
{
    return QLatin1Char('<') + kebabCase(field.name) + QLatin1Char('>');
}

QString flagLabel(const FieldDescription& field)
{
    const QString longName = QStringLiteral("--") + kebabCase(field.name);
    return field.shortName.isNull() ? longName
                                    : QStringLiteral("-") + field.shortName + QStringLiteral(", ") + longName;
}

QString helpRow(const QString& label, const QString& text)
{
    if (label.size() >= kLabelWidth)
        return QStringLiteral("  ") + label + QLatin1Char('\n') + QString(kLabelWidth + 2, QLatin1Char(' ')) + text
            + QLatin1Char('\n');
    return QStringLiteral("  ") + label.leftJustified(kLabelWidth) + text + QLatin1Char('\n');
}

QString quotedChoices(const QStringList& choices)
{
    QStringList quoted;
    for (const QString& choice : choices)
        quoted << QLatin1Char('\'') + choice + QLatin1Char('\'');
    if (quoted.size() < 2)
        return quoted.join(QString());
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

const FieldDescription* findFlag(const CommandDescription& command, const QString& word)
{
    for (const FieldDescription& field : command.fields) {
        if (field.kind != FieldDescription::Kind::Flag)
            continue;
        if (word == QStringLiteral("--") + kebabCase(field.name))
            return &field;
        if (!field.shortName.isNull() && word == QStringLiteral("-") + field.shortName)
            return &field;
    }
    return nullptr;
}

// Converts one word for a positional field; returns an error message when the word does not fit.
QString convert(const FieldDescription& field, const QString& word, QVariant& value)
{
    const QString invalid
        = QStringLiteral("The value '") + word + QStringLiteral("' is invalid for '") + positionalLabel(field) + '\'';
    switch (field.value) {
    case FieldDescription::Value::Text:
        value = word;
        return {};
    case FieldDescription::Value::Integer: {
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        const qlonglong number = integer.match(word).hasMatch() ? word.toLongLong(&ok) : 0;
        if (!ok)
            return invalid + QStringLiteral(". Please provide a whole number.");
        value = number;
        return {};
    }
    case FieldDescription::Value::Choice:
        if (!field.choices.contains(word))
            return invalid + QStringLiteral(". Please provide one of ") + quotedChoices(field.choices) + '.';
        value = word;
        return {};
    }
    return invalid;
}

} // namespace

ArgumentParser::ArgumentParser(QString programName,
                               QString abstract,
                               QList<CommandDescription> subcommands,
                               QString defaultSubcommand)
    : m_programName(std::move(programName))
    , m_abstract(std::move(abstract))
    , m_subcommands(std::move(subcommands))
    , m_defaultSubcommand(std::move(defaultSubcommand))
{
}

ParseOutcome ArgumentParser::parse(const QStringList& arguments) const
{
    if (arguments.isEmpty())
        return {ParseOutcome::Kind::Command, m_defaultSubcommand, {}, {}};
    const QString& first = arguments.first();
    if (isHelpOption(first))
        return {ParseOutcome::Kind::Help, {}, {}, rootHelp()};
    for (const CommandDescription& command : m_subcommands) {
        if (command.name == first)
            return parseSubcommand(command, arguments.mid(1));
    }
    if (first.startsWith(QLatin1Char('-')))
        return error(nullptr, QStringLiteral("Unknown option '") + first + '\'');
    return error(nullptr, QStringLiteral("Unknown subcommand '") + first + '\'');
}

ParseOutcome ArgumentParser::parseSubcommand(const CommandDescription& command, const QStringList& words) const
{
    // A help request wins over any other problem of the line, as it does in most tools.
    for (const QString& word : words) {
        if (word == QLatin1String("--"))
            break;
        if (isHelpOption(word))
            return {ParseOutcome::Kind::Help, command.name, {}, commandHelp(command)};
    }

    QVariantMap values;
    QStringList positionals;
    bool literal = false;
    for (const QString& word : words) {
        if (!literal && word == QLatin1String("--")) {
            literal = true;
        } else if (!literal && isOptionLike(word)) {
            const FieldDescription* flag = findFlag(command, word);
            if (!flag)
                return error(&command, QStringLiteral("Unknown option '") + word + '\'');
            values.insert(flag->name, true);
        } else {
            positionals << word;
        }
    }

    qsizetype next = 0;
    for (const FieldDescription& field : command.fields) {
        switch (field.kind) {
        case FieldDescription::Kind::Flag:
            if (!values.contains(field.name))
                values.insert(field.name, false);
            break;
        case FieldDescription::Kind::Repeating:
            values.insert(field.name, positionals.mid(next));
            next = positionals.size();
            break;
        case FieldDescription::Kind::Required:
        case FieldDescription::Kind::Optional:
            if (next < positionals.size()) {
                QVariant value;
                const QString message = convert(field, positionals.at(next++), value);
                if (!message.isEmpty())
                    return error(&command, message);
                values.insert(field.name, value);
            } else if (field.kind == FieldDescription::Kind::Required) {
                return error(&command, QStringLiteral("Missing expected argument '") + positionalLabel(field) + '\'');
            }
            break;
        }
    }
    if (next < positionals.size())
        return error(&command, QStringLiteral("Unexpected argument '") + positionals.at(next) + '\'');

    if (command.validate) {
        const QString message = command.validate(values);
        if (!message.isEmpty())
            return error(&command, message);
    }
    return {ParseOutcome::Kind::Command, command.name, values, {}};
}

ParseOutcome ArgumentParser::error(const CommandDescription* command, const QString& message) const
{
    const QString text = QStringLiteral("Error: ") + message + QStringLiteral("\nUsage: ") + usageLine(command)
        + QStringLiteral("\n  See '") + commandPath(command) + QStringLiteral(" --help' for more information.\n");
    return {ParseOutcome::Kind::Error, command ? command->name : QString(), {}, text};
}

QString ArgumentParser::rootHelp() const
{
    QString text = QStringLiteral("OVERVIEW: ") + m_abstract + QStringLiteral("\n\nUSAGE: ") + usageLine(nullptr)
        + QStringLiteral("\n\nOPTIONS:\n") + helpRow(kHelpLabel, kHelpText) + QStringLiteral("\nSUBCOMMANDS:\n");
    for (const CommandDescription& command : m_subcommands) {
        const QString label
            = command.name == m_defaultSubcommand ? command.name + QStringLiteral(" (default)") : command.name;
        text += helpRow(label, command.abstract);
    }
    return text + QStringLiteral("\n  See '") + m_programName
        + QStringLiteral(" <subcommand> --help' for detailed help.\n");
}

QString ArgumentParser::commandHelp(const CommandDescription& command) const
{
    QString arguments;
    QString options;
    for (const FieldDescription& field : command.fields) {
        if (field.kind == FieldDescription::Kind::Flag) {
            options += helpRow(flagLabel(field), field.help);
        } else {
            const QString values = field.value == FieldDescription::Value::Choice
                ? QStringLiteral(" (values: ") + field.choices.join(QStringLiteral(", ")) + ')'
                : QString();
            arguments += helpRow(positionalLabel(field), field.help + values);
        }
    }
    options += helpRow(kHelpLabel, kHelpText);

    QString text = QStringLiteral("OVERVIEW: ") + command.abstract + QStringLiteral("\n\nUSAGE: ") + usageLine(&command)
        + QStringLiteral("\n\n");
    if (!arguments.isEmpty())
        text += QStringLiteral("ARGUMENTS:\n") + arguments + '\n';
    return text + QStringLiteral("OPTIONS:\n") + options;
}

QString ArgumentParser::usageLine(const CommandDescription* command) const
{
    if (!command)
        return m_programName + QStringLiteral(" <subcommand>");
    QString line = commandPath(command);
    for (const FieldDescription& field : command->fields) {
        switch (field.kind) {
        case FieldDescription::Kind::Flag:
            line += QStringLiteral(" [--") + kebabCase(field.name) + ']';
            break;
        case FieldDescription::Kind::Required:
            line += ' ' + positionalLabel(field);
            break;
        case FieldDescription::Kind::Optional:
            line += QStringLiteral(" [") + positionalLabel(field) + ']';
            break;
        case FieldDescription::Kind::Repeating:
            line += QStringLiteral(" [") + positionalLabel(field) + QStringLiteral(" ...]");
            break;
        }
    }
    return line;
}

QString ArgumentParser::commandPath(const CommandDescription* command) const
{
    return command ? m_programName + ' ' + command->name : m_programName;
}
