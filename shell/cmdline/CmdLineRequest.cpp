/*
 * Sends the replies to one request as D-Bus signals to the tool that made it. Texts and notices
 * may be sent any number of times until a Finish, which sets m_finished and silences what comes
 * after it. Destroying an unfinished request sends a failed Finish, so whoever holds the last
 * reference decides when that happens.
 */
#include "CmdLineRequest.h"

#include "bus/BusNames.h"

#include <QCoreApplication>
#include <QDBusMessage>

CmdLineRequest::CmdLineRequest(const QDBusConnection& connection, const QString& requester, const QString& requestId)
    : m_connection(connection)
    , m_requester(requester)
    , m_requestId(requestId)
{
}

CmdLineRequest::~CmdLineRequest()
{
    // Once the application object is gone (the last references die at exit) the bus is no longer served.
    if (!m_finished && QCoreApplication::instance())
        sendFinish(false);
}

void CmdLineRequest::sendResponse(const QString& response)
{
    if (!m_finished)
        sendSignal(CmdLineBridgeNames::responseSignal, response);
}

void CmdLineRequest::sendNotice(const QString& notice)
{
    if (!m_finished)
        sendSignal(CmdLineBridgeNames::noticeSignal, notice);
}

void CmdLineRequest::sendFinish(bool success)
{
    if (m_finished)
        return;
    m_finished = true;
    sendSignal(CmdLineBridgeNames::finishSignal, success);
}

void CmdLineRequest::reply(const QString& response)
{
    sendResponse(response);
    // The prefix must match exactly, space and case included: "Error: No files provided to add"
    // finishes as a failure, "error: x" as a success.
    sendFinish(!response.startsWith(QLatin1String("Error: ")));
}

void CmdLineRequest::sendSignal(const char* name, const QVariant& value)
{
    QDBusMessage message
        = QDBusMessage::createTargetedSignal(m_requester, QLatin1String(CmdLineBridgeNames::objectPath),
                                             QLatin1String(CmdLineBridgeNames::interface), QLatin1String(name));
    message << m_requestId << value;
    m_connection.send(message);
}
