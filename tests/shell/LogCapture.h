#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Collects the application's log lines while it lives, instead of printing them.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines that start with `prefix`, in the order they were logged.
    QStringList linesStartingWith(const QString& prefix) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
