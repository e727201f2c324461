#include "bus/BusNames.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>

// The least any tool over sd-bus can cost for qb list's round trip: the same connection, the same
// three match rules, the same request with a reply handler and the same wait for Finish, with no
// argument parsing, no messages and nothing of the C++ library. It is linked as qb is. Its ratio to
// /bin/true is the least any sd-bus tool can reach on this machine, so it shows how much of qb's
// target is left for qb's own code. It fails, rather than waits, when the request is refused or the
// application leaves.

namespace {

enum class State { Waiting, Finished, Failed };
State state = State::Waiting;

int printResponse(sd_bus_message* signal, void* /*data*/, sd_bus_error* /*error*/)
{
    const char* requestId = nullptr;
    const char* response = nullptr;
    if (sd_bus_message_read(signal, "ss", &requestId, &response) >= 0)
        std::fputs(response, stdout);
    return 0;
}

int finish(sd_bus_message* /*signal*/, void* /*data*/, sd_bus_error* /*error*/)
{
    state = State::Finished;
    return 0;
}

int fail(sd_bus_message* /*message*/, void* /*data*/, sd_bus_error* /*error*/)
{
    state = State::Failed;
    return 0;
}

int checkReply(sd_bus_message* reply, void* data, sd_bus_error* error)
{
    return sd_bus_message_is_method_error(reply, nullptr) ? fail(reply, data, error) : 0;
}

} // namespace

int main()
{
    sd_id128_t id;
    char requestId[SD_ID128_UUID_STRING_MAX];
    sd_bus* bus = nullptr;
    if (sd_id128_randomize(&id) < 0 || sd_bus_open_user(&bus) < 0)
        return 1;
    sd_id128_to_uuid_string(id, requestId);

    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const char* owner = nullptr;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                           &error, &reply, "s", CmdLineBridgeNames::service)
            < 0
        || sd_bus_message_read(reply, "s", &owner) < 0)
        return 1;

    char rule[512];
    for (const char* member : {CmdLineBridgeNames::responseSignal, CmdLineBridgeNames::finishSignal}) {
        std::snprintf(rule, sizeof rule, "type='signal',sender='%s',path='%s',interface='%s',arg0='%s',member='%s'",
                      owner, CmdLineBridgeNames::objectPath, CmdLineBridgeNames::interface, requestId, member);
        if (sd_bus_add_match_async(bus, nullptr, rule,
                                   member == CmdLineBridgeNames::finishSignal ? finish : printResponse, nullptr,
                                   nullptr)
            < 0)
            return 1;
    }
    std::snprintf(rule, sizeof rule,
                  "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',interface='org."
                  "freedesktop.DBus',member='NameOwnerChanged',arg0='%s'",
                  owner);
    if (sd_bus_add_match_async(bus, nullptr, rule, fail, nullptr, nullptr) < 0)
        return 1;

    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, owner, CmdLineBridgeNames::objectPath, CmdLineBridgeNames::interface,
                                       CmdLineBridgeNames::submitMethod)
            < 0
        || sd_bus_message_append(call, "a{sv}", 2, "action", "s", "list", CmdLineBridgeNames::requestIdKey, "s",
                                 requestId)
            < 0
        || sd_bus_call_async(bus, nullptr, call, checkReply, nullptr, 0) < 0)
        return 1;
    while (state == State::Waiting) {
        const int processed = sd_bus_process(bus, nullptr);
        if (processed < 0)
            return 1;
        if (processed == 0)
            sd_bus_wait(bus, UINT64_MAX);
    }
    return state == State::Finished ? 0 : 1;
}
