#pragma once

#include "cli/bridge/ResponseHandler.h"
#include "cli/bridge/RunningHandler.h"
#include "cli/bridge/SdBusPointers.h"
#include "cli/command/Dictionary.h"

#include <optional>
#include <string>
#include <string_view>

// Sends one request to the running application and follows it to its end. It talks only to the
// process that owns the application's bus name when the request leaves, and listens only to the
// replies carrying this request's id from that process. Its match rules are in place before the
// call, so that no reply can slip by, even on a bus that delivers a targeted signal only to a
// connection whose rules match it.
class BridgeClient
{
public:
    // Sends the request with a fresh request id on the session bus; returns the tool's exit status
    // once the request has ended.
    int submit(Dictionary request);

private:
    bool connect();
    bool findOwner();
    bool subscribe();
    bool addMatch(const std::string& rule, sd_bus_message_handler_t handler);
    bool sendRequest(Dictionary request);
    void waitForEnd();
    bool ownerIsOnBus();

    void handleSubmitReply(sd_bus_message* reply);
    void handleResponse(sd_bus_message* signal);
    void handleFinish(sd_bus_message* signal);
    void handleOwnerChange(sd_bus_message* signal);
    void handleOwnerLost();
    void giveUp(std::string_view message);
    void finish(int exitStatus);

    SdBusPointer<sd_bus> m_bus;
    std::string m_owner;
    std::string m_requestId;
    RunningHandler m_runningHandler;
    ResponseHandler m_responseHandler;
    std::optional<int> m_exitStatus;
};
