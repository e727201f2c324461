#pragma once

#include "cli/bridge/Message.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reads messages from the bus's byte stream, which is trusted in nothing: sizes are bounded, every
// field is checked against the wire format before any of it is used, and a message that breaks it
// is refused with the reason.
namespace MessageReader {

// The fixed start of every message, which gives its whole size.
inline constexpr std::size_t kFixedHeaderSize = 16;
// The wire format's largest message.
inline constexpr std::size_t kMaxMessageSize = std::size_t(1) << 27;

struct SizeOutcome
{
    // 0 when the start cannot begin a message; the stream is then beyond reading.
    std::size_t size = 0;
    std::string error;
};
// The size of the message whose first kFixedHeaderSize bytes are given.
SizeOutcome messageSize(std::string_view fixedHeader);

struct ReadOutcome
{
    std::optional<Message> message;
    std::string error;
};
// Reads one whole message, exactly messageSize() bytes long.
ReadOutcome read(std::string_view bytes);

} // namespace MessageReader
