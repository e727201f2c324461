/*
 * Collects Qt's log messages while a LogCapture lives, appending them under a mutex to the
 * instance in g_current instead of passing them on.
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
    g_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    // The old handler returns first; a call still running on another thread then finds either a
    // live instance or null.
    qInstallMessageHandler(m_previous);
    const QMutexLocker lock(&g_mutex);
    g_current = nullptr;
}

QStringList LogCapture::linesStartingWith(const QString& prefix) const
{
    const QMutexLocker lock(&g_mutex);
    QStringList lines;
    for (const QString& message : m_messages)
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
