#pragma once

#include "engine/console/ConsoleHistory.h"
#include "engine/console/LastRunTask.h"
#include "engine/task/TaskConsole.h"
#include "platform/core/SharedInstance.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QTextCharFormat;
class QVBoxLayout;
class Task;

// The action console: every script run's banner, masked description, output and end, in one
// monospaced text view, with buttons to clear it, edit the last run action and run the last task
// again. Text can be appended before the window is first shown. Main thread only.
//
// It keeps the most recent output only (ConsoleHistory), so no run can fill the memory, and appends
// cost next to nothing: the view catches up in batches a little later, each of bounded size, and
// lays out only what is on screen.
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
    void setLastRunTask(std::shared_ptr<Task> task) override { m_lastRunTask.set(std::move(task)); }

    void scrollToBottom();
    void clear();
    // Puts everything appended so far into the view now, instead of with the next batches.
    void showPendingOutput();
    void editLast();
    void rerunLast();

    // The view of the output, made when first asked for.
    QPlainTextEdit* debugOutput();
    const ConsoleHistory& history() const { return m_history; }
    // The buttons, made with the view when first asked for.
    QPushButton* editLastButton();
    QPushButton* rerunLastButton();
    const std::shared_ptr<Task>& lastRunTask() const { return m_lastRunTask.task(); }

    // The colour a caller's colour is shown in: the palette's text colour, or red.
    QColor displayColor(Color color) const;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The buttons and the layout, made when the window is first shown: an application whose console
    // is never opened needs none of their widgets in memory.
    void makeControls();
    void updateButtons();
    void disableRerun();
    void append(const QString& text, Color color, bool bold);
    // One batch of what changed; false when the view is up to date.
    bool showBatch();
    QTextCharFormat format(Color color, bool bold) const;

    QVBoxLayout* m_layout = nullptr;
    QPlainTextEdit* m_debugOutput = nullptr;
    QPushButton* m_editLast = nullptr;
    QPushButton* m_rerunLast = nullptr;
    // What the buttons show, kept while they are not made yet.
    bool m_canEditLast = false;
    bool m_canRerunLast = false;
    LastRunTask m_lastRunTask;
    QFont m_font;
    ConsoleHistory m_history;
    QTimer m_batchTimer;
    QElapsedTimer m_sinceAppend;
    // The dropped-output line the view shows above the history.
    QString m_shownNotice;
    // Characters at the front of the view that the history no longer holds, still to be removed.
    qsizetype m_removalDue = 0;
    // Last, so that tasks stop writing here before anything of the window goes.
    std::optional<TaskConsole::Replacement> m_taskConsole;
};
