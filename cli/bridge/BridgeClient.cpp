#include "BridgeClient.h"

#include "bus/BusNames.h"
#include "cli/CliLog.h"
#include "cli/ExitStatus.h"
#include "cli/StandardOutput.h"
#include "cli/bridge/RequestMessage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <systemd/sd-id128.h>
#include <utility>

namespace {

constexpr char kNoAnswerMessage[] = "Could not communicate with Quillbin, check Quillbin is running";
constexpr char kNotAnsweredMessage[] = "Quillbin did not answer";
constexpr char kApplicationQuitMessage[] = "Quillbin quit before the command finished";

constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kBusInterface[] = "org.freedesktop.DBus";

// Calls a member function of the client that registered it. Returning 0 leaves the message to any
// other handler as well.
template<void (BridgeClient::*handle)(sd_bus_message*)>
int dispatch(sd_bus_message* message, void* client, sd_bus_error* /*error*/)
{
    (static_cast<BridgeClient*>(client)->*handle)(message);
    return 0;
}

std::string errorText(int result)
{
    return std::strerror(-result);
}

} // namespace

int BridgeClient::submit(Dictionary request)
{
    // Every way of not reaching the application before the call ends here, at once, so the tool
    // reports it the same way.
    if (!connect() || !findOwner() || !subscribe() || !sendRequest(std::move(request))) {
        giveUp(kNoAnswerMessage);
        return *m_exitStatus;
    }
    waitForEnd();
    return *m_exitStatus;
}

bool BridgeClient::connect()
{
    sd_id128_t id;
    const int random = sd_id128_randomize(&id);
    if (random < 0) {
        CliLog::debug("No request id: " + errorText(random));
        return false;
    }
    char text[SD_ID128_UUID_STRING_MAX];
    m_requestId = sd_id128_to_uuid_string(id, text);

    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_user(&bus);
    m_bus.reset(bus);
    if (opened < 0)
        CliLog::debug("No session bus: " + errorText(opened));
    return opened >= 0;
}

bool BridgeClient::findOwner()
{
    SdBusError error;
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call_method(m_bus.get(), kBusService, kBusPath, kBusInterface, "GetNameOwner",
                                          &error.error, &reply, "s", CmdLineBridgeNames::service);
    const SdBusPointer<sd_bus_message> ownedReply(reply);
    const char* owner = nullptr;
    if (called < 0 || sd_bus_message_read(reply, "s", &owner) < 0) {
        CliLog::debug(std::string("No owner of ") + CmdLineBridgeNames::service + ": "
                      + (error.error.message ? error.error.message : errorText(called)));
        return false;
    }
    m_owner = owner;
    return true;
}

bool BridgeClient::subscribe()
{
    // The owner's unique name, not the well-known one: a process that takes the name over later has
    // not seen this request and must not be heard. The bus handles one connection's messages in
    // order, so rules sent before the call are in place before the application can answer it.
    const std::string replies = std::string("type='signal',sender='") + m_owner + "',path='"
        + CmdLineBridgeNames::objectPath + "',interface='" + CmdLineBridgeNames::interface + "',arg0='" + m_requestId
        + "',member=";
    const std::string ownerChanges = std::string("type='signal',sender='") + kBusService + "',path='" + kBusPath
        + "',interface='" + kBusInterface + "',member='NameOwnerChanged',arg0='" + m_owner + "'";
    return addMatch(replies + "'" + CmdLineBridgeNames::responseSignal + "'", dispatch<&BridgeClient::handleResponse>)
        && addMatch(replies + "'" + CmdLineBridgeNames::finishSignal + "'", dispatch<&BridgeClient::handleFinish>)
        && addMatch(ownerChanges, dispatch<&BridgeClient::handleOwnerChange>);
}

bool BridgeClient::addMatch(const std::string& rule, sd_bus_message_handler_t handler)
{
    // Without an install callback, a rule the bus refuses closes the connection, which the call's
    // reply then reports.
    const int added = sd_bus_add_match_async(m_bus.get(), nullptr, rule.c_str(), handler, nullptr, this);
    if (added < 0)
        CliLog::debug("Could not subscribe to the replies: " + errorText(added));
    return added >= 0;
}

bool BridgeClient::sendRequest(Dictionary request)
{
    sd_bus_message* call = nullptr;
    int result = sd_bus_message_new_method_call(m_bus.get(), &call, m_owner.c_str(), CmdLineBridgeNames::objectPath,
                                                CmdLineBridgeNames::interface, CmdLineBridgeNames::submitMethod);
    const SdBusPointer<sd_bus_message> ownedCall(call);
    request.insert_or_assign(CmdLineBridgeNames::requestIdKey, m_requestId);
    if (result >= 0)
        result = RequestMessage::appendDictionary(call, request);
    // The bus's own time limit for the reply (25 s, or $SYSTEMD_BUS_TIMEOUT): an application busy
    // with other requests is waited for, while one that is not running was found out above.
    if (result >= 0)
        result = sd_bus_call_async(m_bus.get(), nullptr, call, dispatch<&BridgeClient::handleSubmitReply>, this, 0);
    if (result < 0)
        CliLog::debug("Could not send the request: " + errorText(result));
    return result >= 0;
}

void BridgeClient::waitForEnd()
{
    // A callback can end the request without sd_bus_process() counting it as progress (the reply's
    // time limit running out does so), so the end is checked before every wait.
    while (!m_exitStatus) {
        int result = sd_bus_process(m_bus.get(), nullptr);
        if (result == 0 && !m_exitStatus)
            result = sd_bus_wait(m_bus.get(), UINT64_MAX);
        if (result < 0 && result != -EINTR) {
            CliLog::debug("The bus connection ended: " + errorText(result));
            giveUp(m_runningHandler.receivedRunning() ? kApplicationQuitMessage : kNoAnswerMessage);
        }
    }
}

bool BridgeClient::ownerIsOnBus()
{
    SdBusError error;
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call_method(m_bus.get(), kBusService, kBusPath, kBusInterface, "NameHasOwner",
                                          &error.error, &reply, "s", m_owner.c_str());
    const SdBusPointer<sd_bus_message> ownedReply(reply);
    int hasOwner = 0;
    return called >= 0 && sd_bus_message_read(reply, "b", &hasOwner) >= 0 && hasOwner;
}

void BridgeClient::handleSubmitReply(sd_bus_message* reply)
{
    if (!sd_bus_message_is_method_error(reply, nullptr)) {
        m_runningHandler.handleRunning();
        return;
    }
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    CliLog::debug(std::string("The request was not taken: ") + error->name + ": "
                  + (error->message ? error->message : ""));
    // No reply is both the end of the bus's time limit and an owner that left without answering;
    // only an owner still on the bus is busy rather than gone.
    giveUp(sd_bus_error_has_name(error, SD_BUS_ERROR_NO_REPLY) && ownerIsOnBus() ? kNotAnsweredMessage
                                                                                 : kNoAnswerMessage);
}

void BridgeClient::handleResponse(sd_bus_message* signal)
{
    const char* requestId = nullptr;
    const char* response = nullptr;
    if (!sd_bus_message_has_signature(signal, "ss") || sd_bus_message_read(signal, "s", &requestId) < 0)
        return;
    if (sd_bus_message_read(signal, "s", &response) < 0)
        m_responseHandler.handleUnreadableResponse();
    else
        m_responseHandler.handleResponse(response);
}

void BridgeClient::handleFinish(sd_bus_message* signal)
{
    const char* requestId = nullptr;
    int success = 0;
    if (!sd_bus_message_has_signature(signal, "sb") || sd_bus_message_read(signal, "sb", &requestId, &success) < 0)
        return;
    if (const std::optional<int> exitStatus = m_responseHandler.handleFinish(success))
        finish(*exitStatus);
}

void BridgeClient::handleOwnerChange(sd_bus_message* signal)
{
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) >= 0 && *newOwner == '\0')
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
