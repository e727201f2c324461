/*
 * Plays the application's end of the bridge over two connections to one bus: one owns the service
 * name, the other only sends forged signals. Submit refuses a call, leaves it unanswered or passes
 * it to answer(), directly or by timer; answer() acknowledges it, sends the decoys, and then
 * either replies or leaves the bus. The setters only store how Submit is to behave, so they have
 * to be called before the request comes in.
 */
#include "FakeQuillbin.h"

#include "MatchRule.h"
#include "bus/BusNames.h"

#include <QDBusArgument>
#include <QDBusConnection>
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
    // The value travels as the type it holds: a string in a Response, a boolean in a Finish.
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

// The counter keeps connection names apart within the process. m_connectionName is declared first
// and so raises it before m_impostorName reads it: the first object gets fake-quillbin-1 and
// fake-quillbin-impostor-1.
FakeQuillbin::FakeQuillbin(const QString& busAddress)
    : m_connectionName(QStringLiteral("fake-quillbin-%1").arg(++s_connectionCount))
    , m_impostorName(QStringLiteral("fake-quillbin-impostor-%1").arg(s_connectionCount))
{
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, m_connectionName);
    // The handle can be dropped here, as Qt keeps the connection under its name until
    // disconnectFromBus().
    QDBusConnection::connectToBus(busAddress, m_impostorName);
    // The object is registered before the name, so a client that sees the name taken can already
    // call Submit.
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

void FakeQuillbin::neverAnswer()
{
    m_behaviour = Behaviour::Ignore;
}

void FakeQuillbin::quitWithoutAnswering()
{
    m_behaviour = Behaviour::QuitUnanswered;
}

void FakeQuillbin::answerAfter(std::chrono::milliseconds delay)
{
    m_answerDelay = delay;
}

void FakeQuillbin::deliverOnlyMatched()
{
    m_onlyMatched = true;
}

void FakeQuillbin::Submit(const QVariantMap& request)
{
    // Stored before the behaviour is looked at, so lastRequest() also shows a request that was
    // refused or ignored.
    m_lastRequest = request;
    if (m_behaviour == Behaviour::Refuse) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Requests from another user are refused"));
        return;
    }

    // Without this Qt would reply by itself when the slot returns; from here on the caller hears
    // only what answer() sends.
    setDelayedReply(true);
    if (m_behaviour == Behaviour::Ignore)
        return;
    if (m_behaviour == Behaviour::QuitUnanswered) {
        leaveBus();
        return;
    }
    // message() is valid only while the slot runs, so the delayed answer needs a copy of the call.
    const QDBusMessage call = message();
    const QString requestId = request.value(CmdLineBridgeNames::requestIdKey).toString();
    if (m_answerDelay.count() > 0)
        QTimer::singleShot(m_answerDelay, this, [this, call, requestId] { answer(call, requestId); });
    else
        answer(call, requestId);
}

void FakeQuillbin::answer(const QDBusMessage& call, const QString& requestId)
{
    // The acknowledgement goes out before any reply, as the application sends it.
    const QDBusConnection connection(m_connectionName);
    // The caller's unique bus name: it addresses the signals to that caller alone and is the key
    // to its match rules.
    const QString requester = call.service();
    connection.send(call.createReply());
    sendDecoys(requester, requestId);

    if (m_behaviour == Behaviour::Quit) {
        // The acknowledgement must have arrived before the name vanishes, or the requester could
        // not tell this case from quitWithoutAnswering().
        ping(connection, requester);
        leaveBus();
        return;
    }
    for (const QString& response : std::as_const(m_responses))
        sendReply(CmdLineBridgeNames::responseSignal, requester, requestId, response);
    sendReply(CmdLineBridgeNames::finishSignal, requester, requestId, m_success);
}

void FakeQuillbin::sendReply(const char* signal,
                             const QString& requester,
                             const QString& requestId,
                             const QVariant& value)
{
    if (m_onlyMatched && !requesterListens(requester, signal, requestId)) {
        ++m_withheldSignals;
        return;
    }
    sendTargeted(QDBusConnection(m_connectionName), requester, signal, requestId, value);
}

bool FakeQuillbin::requesterListens(const QString& requester, const char* signal, const QString& requestId) const
{
    const QDBusConnection connection(m_connectionName);
    // The bus itself lists the match rules of its connections, keyed by unique name. An error
    // reply, as from a bus without this interface, counts as no rule, so the signal is withheld.
    const QDBusMessage reply = connection.call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Debug.Stats", "GetAllMatchRules"));
    QMap<QString, QStringList> rules;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    reply.arguments().constFirst().value<QDBusArgument>() >> rules;
    const MatchRule::Signal sent {connection.baseService(), CmdLineBridgeNames::objectPath,
                                  CmdLineBridgeNames::interface, signal, requestId};
    // A requester without rules gets an empty list, and one admitting rule is enough.
    for (const QString& rule : rules.value(requester)) {
        if (MatchRule(rule).admits(sent))
            return true;
    }
    return false;
}

void FakeQuillbin::sendDecoys(const QString& requester, const QString& requestId)
{
    // Decoys go out through sendTargeted() directly, so deliverOnlyMatched() neither holds them
    // back nor counts them.
    const QDBusConnection owner(m_connectionName);
    sendTargeted(owner, requester, CmdLineBridgeNames::responseSignal, decoyRequestId, "decoy response");
    sendTargeted(owner, requester, CmdLineBridgeNames::finishSignal, decoyRequestId, false);

    const QDBusConnection impostor(m_impostorName);
    sendTargeted(impostor, requester, CmdLineBridgeNames::responseSignal, requestId, "impostor response");
    sendTargeted(impostor, requester, CmdLineBridgeNames::finishSignal, requestId, false);
    // Order is kept only within one connection. The owner's decoys precede its answer anyway, but
    // the impostor's need this round trip to be sure of arriving before the real reply.
    ping(impostor, requester);
}

void FakeQuillbin::leaveBus()
{
    // Closing the connection needs every handle to it dropped, so it waits for this call to end.
    QTimer::singleShot(0, this, [this] { QDBusConnection::disconnectFromBus(m_connectionName); });
}
