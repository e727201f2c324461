#pragma once

#include "cli/bridge/Message.h"

#include <cstdint>
#include <string>

// A message to send: its type, the header fields it has (an empty text or a zero serial is left
// out), and its arguments, marshalled from the start of the body by a MessageWriter as the signature
// says.
struct OutgoingMessage
{
    std::uint8_t type = Message::MethodCall;
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::string errorName;
    std::uint32_t replySerial = 0;
    std::string signature;
    std::string body;

    // A call of the bus's own interface.
    static OutgoingMessage busCall(const char* member, std::string signature, std::string body);

    // The whole message, in little-endian order, under the serial (never 0).
    std::string marshal(std::uint32_t serial) const;
};
