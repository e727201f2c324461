#pragma once

#include "engine/task/TaskConsole.h"
#include "platform/core/SharedInstance.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QTextEdit;
class Task;

// The action console: every script run's banner, masked description, output and end, in one
// monospaced text view, with buttons to clear it, edit the last run action and run the last task
// again. Text can be appended before the window is first shown. Main thread only.
class DebugConsoleController : public QWidget, public TaskConsole, public SharedInstance<DebugConsoleController>
{
    Q_OBJECT
public:
    // TaskConsole brings the shared console of tasks; these name the shared window.
    using SharedInstance<DebugConsoleController>::shared;
    using SharedInstance<DebugConsoleController>::resetShared;
    using SharedInstance<DebugConsoleController>::replaceShared;

    static DebugConsoleController& sharedDebugConsoleController() { return shared(); }
    // The shared window is the console that tasks write to for as long as it lives.
    static std::unique_ptr<DebugConsoleController> makeShared();

    explicit DebugConsoleController(QWidget* parent = nullptr);

    void appendDebugOutput(const QString& text, Color color) override;
    void appendBoldDebugOutput(const QString& text) override;
    void showDebugConsole() override;
    void setLastRunTask(std::shared_ptr<Task> task) override { m_lastRunTask = std::move(task); }

    void scrollToBottom();
    void clear();
    void editLast();
    void rerunLast();

    QTextEdit* debugOutput() const { return m_debugOutput; }
    QPushButton* editLastButton() const { return m_editLast; }
    QPushButton* rerunLastButton() const { return m_rerunLast; }
    const std::shared_ptr<Task>& lastRunTask() const { return m_lastRunTask; }

    // The colour a caller's colour is shown in: the palette's text colour, or red.
    QColor displayColor(Color color) const;

private:
    void append(const QString& text, const QColor& color, bool bold);

    QTextEdit* m_debugOutput;
    QPushButton* m_editLast;
    QPushButton* m_rerunLast;
    std::shared_ptr<Task> m_lastRunTask;
    QFont m_font;
    // Last, so that tasks stop writing here before anything of the window goes.
    std::optional<TaskConsole::Replacement> m_taskConsole;
};
