#pragma once

#include "cli/bridge/BusConnection.h"
#include "cli/bridge/Message.h"
#include "cli/bridge/ResponseHandler.h"
#include "cli/bridge/RunningHandler.h"
#include "cli/bridge/SignalMatch.h"
#include "cli/command/Dictionary.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sends one request to the running application and follows it to its end. It talks only to the
// process that owns the application's bus name when the request leaves, and listens only to the
// replies carrying this request's id from that process. Its match rules are in place before the
// call, so that no reply can slip by, even on a bus that delivers a targeted signal only to a
// connection whose rules match it; and what arrives is held to the same rules here, so that nothing
// a more permissive bus delivers is taken for a reply.
class BridgeClient
{
public:
    // Sends the request with a fresh request id on the session bus; returns the tool's exit status
    // once the request has ended.
    int submit(Dictionary request);

private:
    bool connect();
    bool findOwner();
    bool sendRequest(Dictionary request);
    void waitForEnd();
    bool ownerIsOnBus();
    // Calls a method of the bus itself with one text argument and waits for the answer, dropping
    // whatever else arrives; nothing, with the reason, when the connection ends or time runs out.
    std::optional<Message> callBus(const char* member, std::string_view argument, std::string& error);
    std::optional<BusConnection::Deadline> deadline() const;

    void dispatch(const Message& message);
    void answerCall(const Message& call);
    void handleSubmitReply(const Message& reply);
    void handleSubmitError(std::string_view name, std::string_view text);
    void handleResponse(const Message& signal);
    void handleNotice(const Message& signal);
    void handleFinish(const Message& signal);
    void handleOwnerChange(const Message& signal);
    void handleOwnerLost();
    void giveUp(std::string_view message);
    void finish(int exitStatus);

    BusConnection m_connection;
    std::optional<std::chrono::microseconds> m_replyTimeLimit;
    std::string m_owner;
    std::string m_requestId;
    SignalMatch m_responses;
    SignalMatch m_finishes;
    SignalMatch m_notices;
    SignalMatch m_ownerChanges;
    // The serials of the three match rules' calls, from the first on.
    std::uint32_t m_firstMatchSerial = 0;
    // The Submit call's serial while its reply is awaited, else 0.
    std::uint32_t m_submitSerial = 0;
    std::optional<BusConnection::Deadline> m_submitDeadline;
    RunningHandler m_runningHandler;
    ResponseHandler m_responseHandler;
    std::optional<int> m_exitStatus;
};
