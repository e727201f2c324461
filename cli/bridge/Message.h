#pragma once

#include <cstdint>
#include <string>

// One D-Bus message as read off the bus: its header fields, and its body still marshalled, in the
// sender's byte order, for WireCursor to read by its signature.
struct Message
{
    enum Type : std::uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

    // The header flag of a call whose caller wants no reply.
    static constexpr std::uint8_t kNoReplyExpected = 0x1;

    std::uint8_t type = 0;
    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    // 0 when the message answers no call.
    std::uint32_t replySerial = 0;
    std::string path;
    std::string interface;
    std::string member;
    std::string errorName;
    std::string destination;
    std::string sender;
    std::string signature;
    bool bigEndian = false;
    std::string body;
};
