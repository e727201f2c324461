#pragma once

#include "cli/command/ParseOutcome.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The qb command line: its subcommands and their fields, the fixed usage text of "qb help", and
// the request dictionary that each parsed subcommand sends to the application.
class QBCommand
{
public:
    static const QString helpCommand;

    static ParseOutcome parse(const QStringList& arguments);
    static QString usageText();

    // The request for a parsed subcommand other than help, without its request id.
    static QVariantMap request(const ParseOutcome& command);

    // An argument that names an existing file or folder, relative to the current folder or after a
    // leading tilde, becomes its absolute path; any other argument is passed on unchanged, so a text
    // can stand in for files.
    static QString resolveFilePath(const QString& argument);
};
