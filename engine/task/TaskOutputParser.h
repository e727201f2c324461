#pragma once

#include "engine/task/TaskOutputElement.h"

#include <QList>
#include <QStringView>

// Splits the text of a script's output into command lines ("Command: message") and plain text.
class TaskOutputParser
{
public:
    // Each line is parsed by itself: a line holding ": " is a command, what stands before the first
    // ": " the name and everything after it, trimmed, the message; "[;n" in a message stands for a
    // line break. Returns an empty list for text that is only white space.
    static QList<TaskOutputElement> extractCommands(QStringView text);
};
