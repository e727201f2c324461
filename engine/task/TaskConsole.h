#pragma once

#include "platform/core/SharedInstance.h"

#include <QString>

#include <memory>

class Task;

// The action console as tasks see it: every run writes its banner, its masked description and its
// output there. The console window puts itself in place of the shared console at start-up; until
// then everything written is dropped.
class TaskConsole : public SharedInstance<TaskConsole>
{
public:
    // Ordinary text and recognised command lines, or unrecognised output and errors.
    enum class Color { Text, Red };

    virtual ~TaskConsole() = default;

    virtual void appendDebugOutput(const QString& text, Color color) = 0;
    virtual void appendBoldDebugOutput(const QString& text) = 0;
    virtual void showDebugConsole() = 0;
    // A copy of the last started task, for running it again.
    virtual void setLastRunTask(std::shared_ptr<Task> task) = 0;

    // The console that drops everything.
    static std::unique_ptr<TaskConsole> makeShared();
};
