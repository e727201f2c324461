#pragma once

#include <QDBusError>
#include <QString>
#include <QStringList>

#include <optional>

// The command-line arguments of a start as the running application takes them: absolute file paths
// and "quillbin:" URLs. An empty list asks the running application to reopen.
class ApplicationArguments
{
public:
    static constexpr int maximumCount = 10000;
    static constexpr int maximumBytes = 64 * 1024;

    struct Refusal
    {
        QDBusError::ErrorType type;
        QString message;
    };

    // Relative paths are resolved against the directory the start was made in, because the running
    // application has a directory of its own; "file:" URLs (as desktop launchers pass them) become
    // paths, and empty arguments are dropped.
    static QStringList forwardable(const QStringList& arguments, const QString& currentDirectory);
    // The URL scheme is matched without regard to case so that a misspelt scheme reaches the URL
    // handling, which rejects it with its own message, instead of passing for a file name.
    static bool isURL(const QString& argument);
    // Why a list handed over D-Bus cannot be taken; nothing when it can.
    static std::optional<Refusal> refusalOf(const QStringList& arguments);
    // The text that "--help" or "--version" asks for, to print instead of starting: the application
    // needs a display to start, and would take them for files to open. Nothing for a start.
    static std::optional<QString> informationRequested(const QStringList& arguments);
};
