#include "FakeQuillbin.h"

#include "bus/BusNames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

namespace {

int s_connectionCount = 0;

void sendTargeted(QDBusConnection connection,
                  const QString& destination,
                  const char* signal,
                  const QString& requestId,
                  const QVariant& value)
{
    QDBusMessage message = QDBusMessage::createTargetedSignal(destination, CmdLineBridgeNames::objectPath,
                                                              CmdLineBridgeNames::interface, signal);
    message << requestId << value;
    connection.send(message);
}

// A round trip to the requester over the same connection: when it returns, everything sent before
// it on that connection has reached the requester.
void ping(QDBusConnection connection, const QString& destination)
{
    connection.call(QDBusMessage::createMethodCall(destination, "/", "org.freedesktop.DBus.Peer", "Ping"), QDBus::Block,
                    10000);
}

} // namespace

const QString FakeQuillbin::decoyRequestId = QStringLiteral("00000000-0000-0000-0000-000000000000");

FakeQuillbin::FakeQuillbin(const QString& busAddress)
    : m_connectionName(QStringLiteral("fake-quillbin-%1").arg(++s_connectionCount))
    , m_impostorName(QStringLiteral("fake-quillbin-impostor-%1").arg(s_connectionCount))
{
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, m_connectionName);
    QDBusConnection::connectToBus(busAddress, m_impostorName);
    m_serving = connection.isConnected()
        && connection.registerObject(CmdLineBridgeNames::objectPath, this, QDBusConnection::ExportAllSlots)
        && connection.registerService(CmdLineBridgeNames::service);
}

FakeQuillbin::~FakeQuillbin()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    QDBusConnection::disconnectFromBus(m_impostorName);
}

void FakeQuillbin::answerWith(const QStringList& responses, bool success)
{
    m_behaviour = Behaviour::Answer;
    m_responses = responses;
    m_success = success;
}

void FakeQuillbin::refuseRequests()
{
    m_behaviour = Behaviour::Refuse;
}

void FakeQuillbin::quitAfterAcknowledging()
{
    m_behaviour = Behaviour::Quit;
}

void FakeQuillbin::Submit(const QVariantMap& request)
{
    m_lastRequest = request;
    if (m_behaviour == Behaviour::Refuse) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Requests from another user are refused"));
        return;
    }

    // The acknowledgement goes out before any reply, as the application sends it.
    setDelayedReply(true);
    const QString requester = message().service();
    const QString requestId = request.value(CmdLineBridgeNames::requestIdKey).toString();
    connection().send(message().createReply());
    sendDecoys(requester, requestId);

    if (m_behaviour == Behaviour::Quit) {
        ping(connection(), requester);
        // Closing the connection needs every handle to it dropped, so it waits for this call to end.
        QTimer::singleShot(0, this, [this] { QDBusConnection::disconnectFromBus(m_connectionName); });
        return;
    }
    for (const QString& response : std::as_const(m_responses))
        sendTargeted(connection(), requester, CmdLineBridgeNames::responseSignal, requestId, response);
    sendTargeted(connection(), requester, CmdLineBridgeNames::finishSignal, requestId, m_success);
}

void FakeQuillbin::sendDecoys(const QString& requester, const QString& requestId)
{
    sendTargeted(connection(), requester, CmdLineBridgeNames::responseSignal, decoyRequestId, "decoy response");
    sendTargeted(connection(), requester, CmdLineBridgeNames::finishSignal, decoyRequestId, false);

    const QDBusConnection impostor(m_impostorName);
    sendTargeted(impostor, requester, CmdLineBridgeNames::responseSignal, requestId, "impostor response");
    sendTargeted(impostor, requester, CmdLineBridgeNames::finishSignal, requestId, false);
    ping(impostor, requester);
}
