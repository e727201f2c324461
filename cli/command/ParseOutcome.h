#pragma once

#include <QString>
#include <QVariantMap>

// The result of parsing a command line: a subcommand with its fields filled (flags as bool, integers
// as qlonglong, repeating positionals as QStringList, absent optional positionals left out), or a
// text to print before ending: help for standard output, an error for standard error.
struct ParseOutcome
{
    enum class Kind { Command, Help, Error };

    Kind kind = Kind::Command;
    QString command;
    QVariantMap fields;
    QString text;
};
