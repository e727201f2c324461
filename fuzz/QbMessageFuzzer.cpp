#include "cli/bridge/MessageReader.h"
#include "cli/bridge/SignalMatch.h"
#include "cli/bridge/TypeSignature.h"
#include "cli/bridge/WireCursor.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes the bus can send qb, read as its connection reads them: message after message, each
// sized from its fixed header and then read whole. Reading must neither crash, hang nor trip a
// sanitizer; a message that reads has a body its signature reads again, and the match test and the
// argument reads qb makes on it stay inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view stream(reinterpret_cast<const char*>(data), size);
    while (stream.size() >= MessageReader::kFixedHeaderSize) {
        const MessageReader::SizeOutcome length = MessageReader::messageSize(stream);
        if (length.size == 0 || length.size > stream.size())
            break;
        const MessageReader::ReadOutcome read = MessageReader::read(stream.substr(0, length.size));
        stream.remove_prefix(length.size);
        if (!read.message) {
            if (read.error.empty())
                __builtin_trap();
            continue;
        }
        const Message& message = *read.message;
        WireCursor body(message.body, message.bigEndian);
        if (!TypeSignature::skipValues(body, message.signature) || body.offset() != message.body.size())
            __builtin_trap();
        const SignalMatch match {message.sender, message.path, message.interface, message.member, "id"};
        (void)match.admits(message);
        WireCursor arguments(message.body, message.bigEndian);
        (void)arguments.readString();
        (void)arguments.readBoolean();
    }
    return 0;
}
