#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

// Collects the messages this process logs while it lives, from any thread, instead of printing them.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message so far, in the order they were logged.
    QStringList messages() const;
    bool contains(const QString& message) const;
    // The messages that start with `prefix`, in the order they were logged.
    QStringList linesStartingWith(const QString& prefix) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
