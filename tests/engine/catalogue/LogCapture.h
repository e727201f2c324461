/*
 * Swaps in its own Qt message handler on construction and puts the previous one back on
 * destruction, keeping each message's text in order of arrival.
 */
#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Collects the application's log lines while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    const QStringList& messages() const { return m_messages; }
    bool contains(const QString& message) const { return m_messages.contains(message); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
