#pragma once

#include "engine/task/TaskConsole.h"

#include <QStringList>

#include <vector>

// The action console as a list of what was written to it; installed while it lives.
class RecordingConsole : public TaskConsole
{
public:
    struct Entry
    {
        QString text;
        Color color = Color::Text;
        bool bold = false;
    };

    RecordingConsole();

    void appendDebugOutput(const QString& text, Color color) override;
    void appendBoldDebugOutput(const QString& text) override;
    void showDebugConsole() override { ++m_shown; }
    void setLastRunTask(std::shared_ptr<Task> task) override { m_lastRunTask = std::move(task); }

    const std::vector<Entry>& entries() const { return m_entries; }
    QString text() const;
    // Every red text, in order.
    QStringList redTexts() const;
    int timesShown() const { return m_shown; }
    const std::shared_ptr<Task>& lastRunTask() const { return m_lastRunTask; }

private:
    std::vector<Entry> m_entries;
    int m_shown = 0;
    std::shared_ptr<Task> m_lastRunTask;
    TaskConsole::Replacement m_installed;
};
