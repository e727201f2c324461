/*
 * Turns the bytes of one D-Bus message into a Message or a reason for refusing it. messageSize()
 * needs only the fixed start and tells the caller how many bytes to collect; read() repeats that
 * check on the collected bytes, then goes through the header fields, the padding and the body in
 * that order. Each part gets its own WireCursor, whose bytes end where the part ends. The header
 * cursors count their offsets from the start of the message, because alignment is measured from
 * there.
 */
#include "MessageReader.h"

#include "cli/bridge/TypeSignature.h"
#include "cli/bridge/WireCursor.h"

#include <cstdint>

namespace {

// 64 MiB, the wire format's limit for an array, which is how the header fields are marshalled.
constexpr std::uint32_t kMaxFieldsLength = 1u << 26;

// readFields() also uses these codes as bit positions in a 32-bit mask, so a code added here must
// stay below 32.
enum FieldCode : std::uint8_t {
    PathField = 1,
    InterfaceField = 2,
    MemberField = 3,
    ErrorNameField = 4,
    ReplySerialField = 5,
    DestinationField = 6,
    SenderField = 7,
    SignatureField = 8,
    UnixFdsField = 9,
};

// The type each known header field must have.
std::string_view fieldType(std::uint8_t code)
{
    switch (code) {
    case PathField:
        return "o";
    case InterfaceField:
    case MemberField:
    case ErrorNameField:
    case DestinationField:
    case SenderField:
        return "s";
    case SignatureField:
        return "g";
    case ReplySerialField:
    case UnixFdsField:
        return "u";
    default:
        // An empty type marks an unknown code; readFields() then accepts whatever single type the
        // field declares.
        return {};
    }
}

std::string* textField(Message& message, std::uint8_t code)
{
    switch (code) {
    case PathField:
        return &message.path;
    case InterfaceField:
        return &message.interface;
    case MemberField:
        return &message.member;
    case ErrorNameField:
        return &message.errorName;
    case DestinationField:
        return &message.destination;
    case SenderField:
        return &message.sender;
    case SignatureField:
        return &message.signature;
    default:
        return nullptr;
    }
}

// Reads one header field's value into the message; an unknown field is passed over, as the wire
// format asks.
bool readField(WireCursor& cursor, Message& message, std::uint8_t code, std::string_view type)
{
    if (code == ReplySerialField) {
        const std::optional<std::uint32_t> serial = cursor.readUint32();
        // In Message a reply serial of 0 means that there is none, so a field holding 0 could not
        // be told from a missing one.
        if (!serial || *serial == 0)
            return false;
        message.replySerial = *serial;
        return true;
    }
    // The count is read only to move the cursor past it; Message keeps no descriptors.
    if (code == UnixFdsField)
        return cursor.readUint32().has_value();
    std::string* text = textField(message, code);
    if (!text)
        return TypeSignature::skipValues(cursor, type);
    // readFields() has already matched the type to the code, so whatever is neither "o" nor "g"
    // here is a string.
    const std::optional<std::string_view> value = type == "o" ? cursor.readObjectPath()
        : type == "g"                                         ? cursor.readSignature()
                                                              : cursor.readString();
    // A SIGNATURE value is validated at once because read() later walks the body by it.
    if (!value || (type == "g" && !TypeSignature::isValid(*value)))
        return false;
    text->assign(*value);
    return true;
}

std::string readFields(WireCursor& cursor, Message& message)
{
    std::uint32_t seen = 0;
    while (cursor.offset() < cursor.size()) {
        // Each field is a struct and so starts on an 8-byte boundary. A failed step leaves the
        // following ones empty, so testing the type below covers the padding and the code as well.
        const std::optional<std::uint8_t> code = cursor.align(8) ? cursor.readByte() : std::nullopt;
        const std::optional<std::string_view> type = code ? cursor.readSignature() : std::nullopt;
        if (!type || *code == 0 || !TypeSignature::isSingleCompleteType(*type))
            return "a header field does not read";
        const std::string_view expected = fieldType(*code);
        if (!expected.empty()) {
            if (*type != expected)
                return "header field " + std::to_string(*code) + " has the wrong type";
            // A second path, for example, has code 1 and finds bit value 2 already set. Unknown
            // codes are not tracked and may repeat.
            if (seen & (1u << *code))
                return "header field " + std::to_string(*code) + " comes twice";
            seen |= 1u << *code;
        }
        if (!readField(cursor, message, *code, *type))
            return "header field " + std::to_string(*code) + " does not read";
    }
    return {};
}

std::string missingField(const Message& message)
{
    // Absence is judged by the empty text or zero serial, so a required field that was sent empty
    // counts as missing too. A method call may leave out its interface.
    switch (message.type) {
    case Message::MethodCall:
        return message.path.empty() || message.member.empty() ? "a method call without path or member" : "";
    case Message::MethodReturn:
        return message.replySerial == 0 ? "a method return without reply serial" : "";
    case Message::Error:
        return message.replySerial == 0 || message.errorName.empty() ? "an error without reply serial or name" : "";
    case Message::Signal:
        return message.path.empty() || message.interface.empty() || message.member.empty()
            ? "a signal without path, interface or member"
            : "";
    default:
        // A type this reader does not know is read, and then passed over by its user.
        return {};
    }
}

} // namespace

MessageReader::SizeOutcome MessageReader::messageSize(std::string_view fixedHeader)
{
    if (fixedHeader.size() < kFixedHeaderSize)
        return {0, "a message shorter than its fixed header"};
    if (fixedHeader[0] != 'l' && fixedHeader[0] != 'B')
        return {0, "an unknown byte order"};
    if (fixedHeader[3] != 1)
        return {0, "an unknown protocol version"};
    // Starting at offset 4 skips the byte order, type, flags and version. Exactly three 32-bit
    // numbers remain in the 16 bytes, which is why the reads are not tested.
    WireCursor cursor(fixedHeader.substr(0, kFixedHeaderSize), fixedHeader[0] == 'B', 4);
    const std::uint32_t bodyLength = *cursor.readUint32();
    cursor.readUint32();
    const std::uint32_t fieldsLength = *cursor.readUint32();
    if (fieldsLength > kMaxFieldsLength)
        return {0, "a header longer than the wire format allows"};
    // The fields are padded to 8 bytes before the body: 109 bytes of fields end at 125, and the
    // header at 128. The sum is 64 bits wide so that two large 32-bit lengths cannot wrap past the
    // limit.
    const std::uint64_t header = (kFixedHeaderSize + std::uint64_t(fieldsLength) + 7) / 8 * 8;
    if (header + bodyLength > kMaxMessageSize)
        return {0, "a message longer than the wire format allows"};
    // The header alone is at least 16 bytes, so a valid size is never 0 and 0 can stand for a
    // refusal.
    return {static_cast<std::size_t>(header + bodyLength), {}};
}

MessageReader::ReadOutcome MessageReader::read(std::string_view bytes)
{
    // This must come first: it guarantees the 16 bytes that the indexing and the unchecked reads
    // below rely on, and the length check after it keeps the substr offsets in range.
    const SizeOutcome size = messageSize(bytes);
    if (size.size == 0)
        return {std::nullopt, size.error};
    if (size.size != bytes.size())
        return {std::nullopt, "a message whose length is not its header's"};

    Message message;
    message.bigEndian = bytes[0] == 'B';
    message.type = static_cast<std::uint8_t>(bytes[1]);
    message.flags = static_cast<std::uint8_t>(bytes[2]);
    if (message.type == 0)
        return {std::nullopt, "a message of the invalid type"};
    WireCursor fixed(bytes.substr(0, kFixedHeaderSize), message.bigEndian, 4);
    const std::uint32_t bodyLength = *fixed.readUint32();
    message.serial = *fixed.readUint32();
    if (message.serial == 0)
        return {std::nullopt, "a message with serial 0"};
    const std::size_t fieldsEnd = kFixedHeaderSize + *fixed.readUint32();
    // The fields are read from their own bytes only, so that none reaches into the body.
    WireCursor fields(bytes.substr(0, fieldsEnd), message.bigEndian, kFixedHeaderSize);
    if (std::string error = readFields(fields, message); !error.empty())
        return {std::nullopt, error};
    // This cursor ends where the body begins, so aligning from the end of the fields must land
    // exactly there.
    WireCursor padding(bytes.substr(0, bytes.size() - bodyLength), message.bigEndian, fieldsEnd);
    if (!padding.align(8) || padding.offset() != padding.size())
        return {std::nullopt, "the header's padding does not read"};
    if (std::string error = missingField(message); !error.empty())
        return {std::nullopt, error};

    message.body.assign(bytes.substr(bytes.size() - bodyLength));
    // The body can be read from offset 0 because it starts on an 8-byte boundary of the message.
    // Bytes left over after the signature's last value refuse the message as well.
    WireCursor body(message.body, message.bigEndian);
    if (!TypeSignature::skipValues(body, message.signature) || body.offset() != message.body.size())
        return {std::nullopt, "the body does not read as its signature says"};
    return {std::move(message), {}};
}
