#include "QBCommand.h"

#include "cli/command/ArgumentParser.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>

namespace {

using Kind = FieldDescription::Kind;
using Value = FieldDescription::Value;

const char kUsageText[] = R"(Command line interface for Quillbin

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

FieldDescription positional(
    Kind kind, const QString& name, const QString& help, Value value = Value::Text, const QStringList& choices = {})
{
    return {kind, name, help, value, choices, {}};
}

FieldDescription flag(const QString& name, const QString& help, QChar shortName = {})
{
    return {Kind::Flag, name, help, Value::Text, {}, shortName};
}

FieldDescription indexField(const QString& verb)
{
    return positional(Kind::Required, "index", "The 0-based index of the stack to " + verb + ".", Value::Integer);
}

QString validateRename(const QVariantMap& fields)
{
    if (fields.contains("newName") == fields.value("reset").toBool())
        return "Please provide either a new name or use the --reset flag, but not both.";
    return {};
}

const ArgumentParser& parser()
{
    static const ArgumentParser parser(
        "qb", "Command line interface for Quillbin",
        {
            {"list", "List all available Quillbin actions", {}, {}},
            {"run",
             "Run a Quillbin action",
             {positional(Kind::Required, "actionName", "Name of the action to run"),
              positional(Kind::Required, "event", "Event type for the action", Value::Choice, {"clicked", "dragged"}),
              positional(Kind::Repeating, "files", "Optional files to pass to the action")},
             {}},
            {"list-items",
             "List all items currently in Drop Bar (optionally in JSON format)",
             {flag("json", "Output the list in JSON format.", 'j')},
             {}},
            {"add",
             "Add files to Drop Bar, optionally stacking them",
             {flag("stack", "Stack multiple files into a single item."),
              positional(Kind::Repeating, "files", "Files to add to Drop Bar")},
             {}},
            {"rename",
             "Rename or reset the name of a Drop Bar stack by its index (starts at 0).",
             {indexField("rename"),
              positional(Kind::Optional, "newName", "The new name for the stack (omit if using --reset)."),
              flag("reset", "Reset the stack name to its default instead of providing a new name.")},
             validateRename},
            {"remove", "Remove a Drop Bar stack by its index (starts at 0).", {indexField("remove")}, {}},
            {"lock", "Lock a Drop Bar stack by its index (starts at 0).", {indexField("lock")}, {}},
            {"unlock", "Unlock a Drop Bar stack by its index (starts at 0).", {indexField("unlock")}, {}},
            {"clear", "Clear all items from Drop Bar", {}, {}},
            {"open", "Open the Quillbin grid", {}, {}},
            {"close", "Close the Quillbin grid", {}, {}},
            {"open-dropbar", "Open the floating Drop Bar grid", {}, {}},
            {"close-dropbar", "Close the floating Drop Bar grid", {}, {}},
            {QBCommand::helpCommand, "Show help information", {}, {}},
        },
        QBCommand::helpCommand);
    return parser;
}

QStringList resolvedFiles(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments)
        files << QBCommand::resolveFilePath(argument);
    return files;
}

QString expandTilde(const QString& argument)
{
    if (!argument.startsWith('~'))
        return argument;
    const qsizetype slash = argument.indexOf('/');
    const QString user = argument.mid(1, slash < 0 ? -1 : slash - 1);
    const QString rest = slash < 0 ? QString() : argument.mid(slash);
    if (user.isEmpty())
        return QDir::homePath() + rest;
    const passwd* entry = getpwnam(QFile::encodeName(user).constData());
    return entry ? QFile::decodeName(entry->pw_dir) + rest : argument;
}

} // namespace

const QString QBCommand::helpCommand = QStringLiteral("help");

ParseOutcome QBCommand::parse(const QStringList& arguments)
{
    return parser().parse(arguments);
}

QString QBCommand::usageText()
{
    return QString::fromUtf8(kUsageText);
}

QVariantMap QBCommand::request(const ParseOutcome& command)
{
    const QVariantMap& fields = command.fields;
    QVariantMap request {{"action", command.command}};
    if (command.command == "run") {
        request.insert("name", fields.value("actionName"));
        request.insert("event", fields.value("event"));
    } else if (command.command == "list-items") {
        request.insert("json", fields.value("json"));
    } else if (command.command == "add") {
        request.insert("stack", fields.value("stack"));
    } else if (command.command == "rename") {
        if (fields.value("reset").toBool())
            request.insert("reset", true);
        if (fields.contains("newName"))
            request.insert("newName", fields.value("newName"));
    }
    if (fields.contains("index"))
        request.insert("index", fields.value("index"));
    const QStringList files = fields.value("files").toStringList();
    if (!files.isEmpty())
        request.insert("files", resolvedFiles(files));
    return request;
}

QString QBCommand::resolveFilePath(const QString& argument)
{
    // An empty argument would otherwise name the current folder.
    if (argument.isEmpty())
        return argument;
    const QString expanded = expandTilde(argument);
    const QString absolute = expanded.startsWith('/') ? expanded : QDir::currentPath() + '/' + expanded;
    const QString path = QDir::cleanPath(absolute);
    return QFileInfo::exists(path) ? path : argument;
}
