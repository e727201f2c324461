#include "BridgeClient.h"

#include "bus/BusNames.h"
#include "cli/CliLog.h"
#include "cli/ExitStatus.h"
#include "cli/StandardOutput.h"
#include "cli/bridge/MessageWriter.h"
#include "cli/bridge/OutgoingMessage.h"
#include "cli/bridge/ReplyTimeLimit.h"
#include "cli/bridge/RequestId.h"
#include "cli/bridge/RequestMessage.h"
#include "cli/bridge/WireCursor.h"
#include "cli/text/Utf8Text.h"

#include <utility>
#include <vector>

namespace {

constexpr char kNoAnswerMessage[] = "Could not communicate with Quillbin, check Quillbin is running";
constexpr char kNotAnsweredMessage[] = "Quillbin did not answer";
constexpr char kApplicationQuitMessage[] = "Quillbin quit before the command finished";

constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kBusInterface[] = "org.freedesktop.DBus";
constexpr char kNoReplyError[] = "org.freedesktop.DBus.Error.NoReply";
constexpr std::uint32_t kMatchCount = 4;

bool isReplyTo(const Message& message, std::uint32_t serial)
{
    return (message.type == Message::MethodReturn || message.type == Message::Error) && message.replySerial == serial;
}

// The text an error carries as its first argument, if any.
std::string errorText(const Message& error)
{
    WireCursor body(error.body, error.bigEndian);
    const std::optional<std::string_view> text
        = error.signature.starts_with('s') ? body.readString() : std::optional<std::string_view>();
    return std::string(text.value_or(""));
}

// The arguments of a message whose signature is all texts.
std::optional<std::vector<std::string_view>> texts(const Message& message, std::string_view signature)
{
    if (message.signature != signature)
        return std::nullopt;
    WireCursor body(message.body, message.bigEndian);
    std::vector<std::string_view> values;
    for (std::size_t index = 0; index < signature.size(); ++index) {
        const std::optional<std::string_view> text = body.readString();
        if (!text)
            return std::nullopt;
        values.push_back(*text);
    }
    return values;
}

OutgoingMessage busCall(const char* member, std::string_view argument)
{
    MessageWriter arguments;
    arguments.appendString(argument);
    return OutgoingMessage::busCall(member, "s", arguments.bytes());
}

} // namespace

int BridgeClient::submit(Dictionary request)
{
    // Every way of not reaching the application before the call ends here, at once, so the tool
    // reports it the same way.
    if (!connect() || !findOwner() || !sendRequest(std::move(request))) {
        giveUp(kNoAnswerMessage);
        return *m_exitStatus;
    }
    waitForEnd();
    return *m_exitStatus;
}

bool BridgeClient::connect()
{
    std::string error;
    const std::optional<std::string> requestId = RequestId::make(error);
    if (!requestId) {
        CliLog::debug("No request id: " + error);
        return false;
    }
    m_requestId = *requestId;
    m_replyTimeLimit = ReplyTimeLimit::fromEnvironment();
    if (!m_connection.open(error)) {
        CliLog::debug("No session bus: " + error);
        return false;
    }
    return true;
}

bool BridgeClient::findOwner()
{
    std::string error;
    const std::optional<Message> reply = callBus("GetNameOwner", CmdLineBridgeNames::service, error);
    const std::optional<std::vector<std::string_view>> owner
        = reply && reply->type == Message::MethodReturn ? texts(*reply, "s") : std::nullopt;
    if (!owner) {
        if (reply)
            error = reply->type == Message::Error ? errorText(*reply) : "the bus's answer does not read";
        CliLog::debug(std::string("No owner of ") + CmdLineBridgeNames::service + ": " + error);
        return false;
    }
    m_owner = owner->front();
    return true;
}

bool BridgeClient::sendRequest(Dictionary request)
{
    // The owner's unique name, not the well-known one: a process that takes the name over later has
    // not seen this request and must not be heard. The bus handles one connection's messages in
    // order, so rules sent before the call are in place before the application can answer it; their
    // replies are not waited for, only a refusal heard.
    m_responses = {m_owner, CmdLineBridgeNames::objectPath, CmdLineBridgeNames::interface,
                   CmdLineBridgeNames::responseSignal, m_requestId};
    m_finishes = m_responses;
    m_finishes.member = CmdLineBridgeNames::finishSignal;
    m_notices = m_responses;
    m_notices.member = CmdLineBridgeNames::noticeSignal;
    m_ownerChanges = {kBusService, kBusPath, kBusInterface, "NameOwnerChanged", m_owner};
    std::string messages;
    m_firstMatchSerial = m_connection.nextSerial();
    messages += busCall("AddMatch", m_responses.rule()).marshal(m_firstMatchSerial);
    messages += busCall("AddMatch", m_finishes.rule()).marshal(m_connection.nextSerial());
    messages += busCall("AddMatch", m_notices.rule()).marshal(m_connection.nextSerial());
    messages += busCall("AddMatch", m_ownerChanges.rule()).marshal(m_connection.nextSerial());

    request.insert_or_assign(CmdLineBridgeNames::requestIdKey, m_requestId);
    MessageWriter arguments;
    RequestMessage::appendDictionary(arguments, request);
    OutgoingMessage call;
    call.destination = m_owner;
    call.path = CmdLineBridgeNames::objectPath;
    call.interface = CmdLineBridgeNames::interface;
    call.member = CmdLineBridgeNames::submitMethod;
    call.signature = "a{sv}";
    call.body = arguments.bytes();
    m_submitSerial = m_connection.nextSerial();
    messages += call.marshal(m_submitSerial);
    // The bus's own time limit for the reply (25 s, or $SYSTEMD_BUS_TIMEOUT): an application busy
    // with other requests is waited for, while one that is not running was found out above.
    m_submitDeadline = deadline();
    std::string error;
    if (!m_connection.send(messages, error)) {
        CliLog::debug("Could not send the request: " + error);
        return false;
    }
    return true;
}

void BridgeClient::waitForEnd()
{
    while (!m_exitStatus) {
        BusConnection::Received received = m_connection.receive(m_submitSerial ? m_submitDeadline : std::nullopt);
        switch (received.kind) {
        case BusConnection::Received::Kind::Message:
            dispatch(received.message);
            break;
        case BusConnection::Received::Kind::TimedOut:
            m_submitSerial = 0;
            handleSubmitError(kNoReplyError, "Method call timed out");
            break;
        case BusConnection::Received::Kind::Ended:
            CliLog::debug("The bus connection ended: " + received.reason);
            giveUp(m_runningHandler.receivedRunning() ? kApplicationQuitMessage : kNoAnswerMessage);
            break;
        }
    }
}

bool BridgeClient::ownerIsOnBus()
{
    std::string error;
    const std::optional<Message> reply = callBus("NameHasOwner", m_owner, error);
    if (!reply || reply->type != Message::MethodReturn || reply->signature != "b")
        return false;
    WireCursor body(reply->body, reply->bigEndian);
    return body.readBoolean().value_or(false);
}

std::optional<Message> BridgeClient::callBus(const char* member, std::string_view argument, std::string& error)
{
    const std::uint32_t serial = m_connection.nextSerial();
    if (!m_connection.send(busCall(member, argument).marshal(serial), error))
        return std::nullopt;
    const std::optional<BusConnection::Deadline> limit = deadline();
    while (true) {
        BusConnection::Received received = m_connection.receive(limit);
        if (received.kind == BusConnection::Received::Kind::TimedOut) {
            error = "Method call timed out";
            return std::nullopt;
        }
        if (received.kind == BusConnection::Received::Kind::Ended) {
            error = received.reason;
            return std::nullopt;
        }
        if (isReplyTo(received.message, serial) && received.message.sender == kBusService)
            return std::move(received.message);
    }
}

std::optional<BusConnection::Deadline> BridgeClient::deadline() const
{
    if (!m_replyTimeLimit)
        return std::nullopt;
    return BusConnection::Deadline::clock::now() + *m_replyTimeLimit;
}

void BridgeClient::dispatch(const Message& message)
{
    if (message.type == Message::MethodCall) {
        answerCall(message);
    } else if (m_submitSerial && isReplyTo(message, m_submitSerial)
               && (message.sender == m_owner || message.sender == kBusService)) {
        m_submitSerial = 0;
        handleSubmitReply(message);
    } else if (message.type == Message::Error && message.replySerial >= m_firstMatchSerial
               && message.replySerial < m_firstMatchSerial + kMatchCount && message.sender == kBusService) {
        CliLog::debug("Could not subscribe to the replies: " + message.errorName + ": " + errorText(message));
        giveUp(m_runningHandler.receivedRunning() ? kApplicationQuitMessage : kNoAnswerMessage);
    } else if (m_responses.admits(message)) {
        handleResponse(message);
    } else if (m_finishes.admits(message)) {
        handleFinish(message);
    } else if (m_notices.admits(message)) {
        handleNotice(message);
    } else if (m_ownerChanges.admits(message)) {
        handleOwnerChange(message);
    }
}

void BridgeClient::answerCall(const Message& call)
{
    if (call.flags & Message::kNoReplyExpected || call.sender.empty())
        return;
    // A peer may ask whether this end still lives, as the application's tests do to know that what
    // they sent has arrived; any other call finds nothing here.
    OutgoingMessage answer;
    answer.destination = call.sender;
    answer.replySerial = call.serial;
    if (call.interface == "org.freedesktop.DBus.Peer" && call.member == "Ping" && call.signature.empty()) {
        answer.type = Message::MethodReturn;
    } else {
        answer.type = Message::Error;
        answer.errorName = "org.freedesktop.DBus.Error.UnknownMethod";
        answer.signature = "s";
        MessageWriter text;
        text.appendString("qb serves no methods");
        answer.body = text.bytes();
    }
    std::string error;
    if (!m_connection.send(answer.marshal(m_connection.nextSerial()), error))
        CliLog::debug("Could not answer a call: " + error);
}

void BridgeClient::handleSubmitReply(const Message& reply)
{
    if (reply.type == Message::MethodReturn)
        m_runningHandler.handleRunning();
    else
        handleSubmitError(reply.errorName, errorText(reply));
}

void BridgeClient::handleSubmitError(std::string_view name, std::string_view text)
{
    CliLog::debug("The request was not taken: " + std::string(name) + ": " + std::string(text));
    // No reply is both the end of the time limit and an owner that left without answering; only an
    // owner still on the bus is busy rather than gone.
    giveUp(name == kNoReplyError && ownerIsOnBus() ? kNotAnsweredMessage : kNoAnswerMessage);
}

void BridgeClient::handleResponse(const Message& signal)
{
    if (signal.signature != "ss")
        return;
    // A reply holding a noncharacter is refused, as the bus library this tool used before refused
    // it, so that a script sees the outcome it always saw.
    const std::optional<std::vector<std::string_view>> arguments = texts(signal, "ss");
    if (!arguments || Utf8Text::holdsNoncharacter((*arguments)[1]))
        m_responseHandler.handleUnreadableResponse();
    else
        m_responseHandler.handleResponse((*arguments)[1]);
}

void BridgeClient::handleNotice(const Message& signal)
{
    const std::optional<std::vector<std::string_view>> arguments = texts(signal, "ss");
    if (arguments && !Utf8Text::holdsNoncharacter((*arguments)[1]))
        m_responseHandler.handleNotice((*arguments)[1]);
}

void BridgeClient::handleFinish(const Message& signal)
{
    if (signal.signature != "sb")
        return;
    WireCursor body(signal.body, signal.bigEndian);
    const std::optional<bool> success = body.readString() ? body.readBoolean() : std::nullopt;
    if (!success)
        return;
    if (const std::optional<int> exitStatus = m_responseHandler.handleFinish(*success))
        finish(*exitStatus);
}

void BridgeClient::handleOwnerChange(const Message& signal)
{
    const std::optional<std::vector<std::string_view>> arguments = texts(signal, "sss");
    if (arguments && (*arguments)[2].empty())
        handleOwnerLost();
}

void BridgeClient::handleOwnerLost()
{
    // Before the acknowledgement the call's reply speaks for this case.
    if (!m_runningHandler.receivedRunning())
        return;
    giveUp(kApplicationQuitMessage);
}

void BridgeClient::giveUp(std::string_view message)
{
    if (m_exitStatus)
        return;
    StandardOutput::printLine(message);
    finish(ExitUnavailable);
}

void BridgeClient::finish(int exitStatus)
{
    if (!m_exitStatus)
        m_exitStatus = exitStatus;
}
