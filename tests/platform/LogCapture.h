/*
 * Swaps Qt's process-wide message handler for one that fills a list, and puts the previous handler
 * back at the end.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the messages logged while it lives, instead of printing them.
class LogCapture
{
public:
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        messages().clear();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Static because Qt's handler is a plain function without an object. Read it before the
    // capture ends, which empties it.
    static QStringList& messages()
    {
        static QStringList collected;
        return collected;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { messages().append(message); }

    QtMessageHandler m_previous = nullptr;
};
