/*
 * Passes Qt's messages to the current capture through a global pointer, because a Qt message
 * handler is a plain function without an object.
 */
#include "LogCapture.h"

namespace {
LogCapture* g_current = nullptr;
}

LogCapture::LogCapture()
{
    g_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_current = nullptr;
}

void LogCapture::handle(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_current)
        g_current->m_messages.append(message);
}
