#include "TaskConsole.h"

namespace {

class SilentConsole : public TaskConsole
{
public:
    void appendDebugOutput(const QString&, Color) override { }
    void appendBoldDebugOutput(const QString&) override { }
    void showDebugConsole() override { }
    void setLastRunTask(std::shared_ptr<Task>) override { }
};

TaskConsole*& installedConsole()
{
    static TaskConsole* console = nullptr;
    return console;
}

} // namespace

TaskConsole& TaskConsole::shared()
{
    static SilentConsole silent;
    TaskConsole* installed = installedConsole();
    return installed ? *installed : silent;
}

void TaskConsole::setShared(TaskConsole* console)
{
    installedConsole() = console;
}
