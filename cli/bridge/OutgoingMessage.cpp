/*
 * Lays out a whole D-Bus message: the fixed header, the array of header fields, padding, then the
 * body, which is already marshalled. One MessageWriter writes everything before the body, so its
 * alignment counts from the message's first byte.
 */
#include "OutgoingMessage.h"

#include "cli/bridge/MessageWriter.h"

#include <string_view>

namespace {

constexpr std::uint8_t kProtocolVersion = 1;

void appendField(MessageWriter& writer, std::uint8_t code, std::string_view type, std::string_view value)
{
    if (value.empty())
        return;
    // A field is a struct of its code and a variant, which is a signature followed by the value.
    writer.openStruct();
    writer.appendByte(code);
    writer.appendSignature(type);
    if (type == "g")
        writer.appendSignature(value);
    else
        writer.appendString(value);
}

} // namespace

OutgoingMessage OutgoingMessage::busCall(const char* member, std::string signature, std::string body)
{
    OutgoingMessage call;
    call.destination = "org.freedesktop.DBus";
    call.path = "/org/freedesktop/DBus";
    call.interface = "org.freedesktop.DBus";
    call.member = member;
    call.signature = std::move(signature);
    call.body = std::move(body);
    return call;
}

std::string OutgoingMessage::marshal(std::uint32_t serial) const
{
    MessageWriter writer;
    writer.appendByte('l');
    writer.appendByte(type);
    writer.appendByte(0);
    writer.appendByte(kProtocolVersion);
    writer.appendUint32(static_cast<std::uint32_t>(body.size()));
    writer.appendUint32(serial);
    const MessageWriter::Array fields = writer.openArray(8);
    appendField(writer, 1, "o", path);
    appendField(writer, 2, "s", interface);
    appendField(writer, 3, "s", member);
    appendField(writer, 4, "s", errorName);
    if (replySerial != 0) {
        writer.openStruct();
        writer.appendByte(5);
        writer.appendSignature("u");
        writer.appendUint32(replySerial);
    }
    // Code 7, the sender, is not written because the bus fills it in.
    appendField(writer, 6, "s", destination);
    appendField(writer, 8, "g", signature);
    // The array is closed before the padding, which its length must not count.
    writer.closeArray(fields);
    writer.align(8);
    return writer.bytes() + body;
}
