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

} // namespace

std::unique_ptr<TaskConsole> TaskConsole::makeShared()
{
    return std::make_unique<SilentConsole>();
}
