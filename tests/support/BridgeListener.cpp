/*
 * Subscribes a D-Bus connection to the bridge's two signals and keeps each one as a line of text,
 * in order of arrival.
 */
#include "BridgeListener.h"

#include "bus/BusNames.h"

#include <QRegularExpression>

BridgeListener::BridgeListener(QDBusConnection connection)
{
    // The empty service name matches any sender. The second subscription is tried only if the
    // first succeeded, so m_listening means that both are in place.
    m_listening = connection.connect({}, CmdLineBridgeNames::objectPath, CmdLineBridgeNames::interface,
                                     CmdLineBridgeNames::responseSignal, this, SLOT(recordResponse(QString, QString)))
        && connection.connect({}, CmdLineBridgeNames::objectPath, CmdLineBridgeNames::interface,
                              CmdLineBridgeNames::finishSignal, this, SLOT(recordFinish(QString, bool)));
}

bool BridgeListener::hasFinish() const
{
    // Anchored to the line's start, so a response whose text contains "finish" doesn't count.
    return !m_replies.filter(QRegularExpression("^finish ")).isEmpty();
}

void BridgeListener::recordResponse(const QString& requestId, const QString& response)
{
    m_replies.append("response " + requestId + " " + response);
}

void BridgeListener::recordFinish(const QString& requestId, bool success)
{
    m_replies.append("finish " + requestId + " " + (success ? "true" : "false"));
}
