/*
 * Turns the replies to one request into output and an exit status. Error replies and unreadable
 * ones set a flag that stays set, and handleFinish weighs it against the reported success; once
 * the finish is in, later calls do nothing.
 */
#include "ResponseHandler.h"

#include "cli/ExitStatus.h"
#include "cli/StandardOutput.h"

#include <string>

void ResponseHandler::handleResponse(std::string_view response)
{
    if (m_receivedFinish)
        return;
    // Matched at the very start and case-sensitively; the line is still printed as output.
    if (response.starts_with("Error: "))
        m_receivedErrorResponse = true;
    StandardOutput::printLine(response);
}

void ResponseHandler::handleNotice(std::string_view notice)
{
    if (m_receivedFinish)
        return;
    StandardOutput::printError(std::string(notice) + "\n");
}

void ResponseHandler::handleUnreadableResponse()
{
    if (m_receivedFinish)
        return;
    m_receivedErrorResponse = true;
    StandardOutput::printError("Error: A reply from Quillbin could not be read\n");
}

std::optional<int> ResponseHandler::handleFinish(bool success)
{
    if (m_receivedFinish)
        return std::nullopt;
    m_receivedFinish = true;
    return success && !m_receivedErrorResponse ? ExitSuccess : ExitFailure;
}
