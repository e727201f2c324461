/*
 * Stores each write as an entry with its colour and weight, so tests can read the text as a whole
 * or pick out the red parts.
 */
#include "RecordingConsole.h"

#include "engine/task/Task.h"

// m_installed is the last member, so the entry list exists before this console becomes the shared
// one.
RecordingConsole::RecordingConsole()
    : m_installed(TaskConsole::replaceShared(*this))
{
}

void RecordingConsole::appendDebugOutput(const QString& text, Color color)
{
    m_entries.push_back({text, color, false});
}

void RecordingConsole::appendBoldDebugOutput(const QString& text)
{
    m_entries.push_back({text, Color::Text, true});
}

QString RecordingConsole::text() const
{
    QString all;
    for (const Entry& entry : m_entries)
        all += entry.text;
    return all;
}

QStringList RecordingConsole::redTexts() const
{
    QStringList texts;
    for (const Entry& entry : m_entries) {
        if (entry.color == Color::Red)
            texts.append(entry.text);
    }
    return texts;
}
