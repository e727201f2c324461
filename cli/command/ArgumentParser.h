#pragma once

#include "cli/command/CommandDescription.h"
#include "cli/command/ParseOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// A small subcommand parser: the first word picks the subcommand, the rest fill its fields.
// Options may stand anywhere among the positionals; "--" ends the options; "-h" and "--help" ask
// for the help of the command they follow. It produces the help and error texts itself, so the
// caller only prints them.
class ArgumentParser
{
public:
    ArgumentParser(QString programName,
                   QString abstract,
                   QList<CommandDescription> subcommands,
                   QString defaultSubcommand);

    ParseOutcome parse(const QStringList& arguments) const;

private:
    ParseOutcome parseSubcommand(const CommandDescription& command, const QStringList& words) const;
    ParseOutcome error(const CommandDescription* command, const QString& message) const;
    QString rootHelp() const;
    QString commandHelp(const CommandDescription& command) const;
    QString usageLine(const CommandDescription* command) const;
    QString commandPath(const CommandDescription* command) const;

    QString m_programName;
    QString m_abstract;
    QList<CommandDescription> m_subcommands;
    QString m_defaultSubcommand;
};
