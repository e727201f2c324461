#include "RequestMessage.h"

#include <variant>

namespace {

// Every text here is valid UTF-8 already (the arguments are made so on the way in), so it goes in
// as it is, noncharacters included, which D-Bus and the application accept.
void appendValue(MessageWriter& writer, bool flag)
{
    writer.appendSignature("b");
    writer.appendBoolean(flag);
}

void appendValue(MessageWriter& writer, long long number)
{
    writer.appendSignature("x");
    writer.appendInt64(number);
}

void appendValue(MessageWriter& writer, const std::string& text)
{
    writer.appendSignature("s");
    writer.appendString(text);
}

void appendValue(MessageWriter& writer, const std::vector<std::string>& texts)
{
    writer.appendSignature("as");
    const MessageWriter::Array array = writer.openArray(4);
    for (const std::string& text : texts)
        writer.appendString(text);
    writer.closeArray(array);
}

} // namespace

void RequestMessage::appendDictionary(MessageWriter& writer, const Dictionary& dictionary)
{
    const MessageWriter::Array array = writer.openArray(8);
    for (const auto& [key, value] : dictionary) {
        writer.openStruct();
        writer.appendString(key);
        std::visit([&writer](const auto& held) { appendValue(writer, held); }, value);
    }
    writer.closeArray(array);
}
