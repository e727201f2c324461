/*
 * Installs a Qt message handler for the object's lifetime and appends each message to the list of
 * the current capture. The handler has no object of its own to work on, so it finds the capture
 * through a global pointer, guarded by the same mutex as the list.
 */
#include "LogCapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
LogCapture* g_current = nullptr;
// Worker threads log too.
QMutex g_mutex;
} // namespace

LogCapture::LogCapture()
{
    {
        const QMutexLocker lock(&g_mutex);
        // Set before the handler is installed, so that its first message already finds the
        // capture.
        g_current = this;
    }
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    const QMutexLocker lock(&g_mutex);
    g_current = nullptr;
}

QStringList LogCapture::messages() const
{
    const QMutexLocker lock(&g_mutex);
    return m_messages;
}

bool LogCapture::contains(const QString& message) const
{
    // Looks for a whole message equal to the text, not for a part of one.
    return messages().contains(message);
}

QStringList LogCapture::linesStartingWith(const QString& prefix) const
{
    QStringList lines;
    for (const QString& message : messages())
        if (message.startsWith(prefix))
            lines.append(message);
    return lines;
}

void LogCapture::handle(QtMsgType, const QMessageLogContext&, const QString& message)
{
    const QMutexLocker lock(&g_mutex);
    if (g_current)
        g_current->m_messages.append(message);
}
