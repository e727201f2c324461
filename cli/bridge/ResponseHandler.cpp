#include "ResponseHandler.h"

#include "cli/StandardOutput.h"

void ResponseHandler::handleResponse(const QString& /*requestId*/, const QString& response)
{
    if (m_receivedFinish)
        return;
    if (response.startsWith(QLatin1String("Error: ")))
        m_receivedErrorResponse = true;
    StandardOutput::printLine(response);
}

void ResponseHandler::handleFinish(const QString& /*requestId*/, bool success)
{
    if (m_receivedFinish)
        return;
    m_receivedFinish = true;
    emit finished(success);
}
