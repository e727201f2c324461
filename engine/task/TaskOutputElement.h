#pragma once

#include <QString>

// One piece of a script's output: a command with its message, or a line of plain text that is only
// echoed into the console.
struct TaskOutputElement
{
    bool isCommand = false;
    QString command; // commands only
    QString message; // commands only
    QString text; // plain text only

    static TaskOutputElement makeCommand(const QString& command, const QString& message)
    {
        return {true, command, message, {}};
    }
    static TaskOutputElement makeText(const QString& text) { return {false, {}, {}, text}; }

    bool operator==(const TaskOutputElement&) const = default;
};
