#include "engine/task/TaskOutputDecoder.h"
#include "engine/task/TaskOutputParser.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void check(const QList<TaskOutputElement>& elements)
{
    for (const TaskOutputElement& element : elements) {
        // A command always has a name and a message; text is never empty.
        if (element.isCommand ? (element.command.isEmpty() || element.message.isEmpty()) : element.text.isEmpty())
            __builtin_trap();
    }
}

} // namespace

// Any bytes as a script's output, cut into reads where the input's own bytes say (they also say whether
// the writer was still writing): decoding the reads into lines and splitting those into commands must
// neither crash nor trip a sanitizer, and every piece must keep the protocol's shape.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TaskOutputDecoder decoder;
    size_t position = 0;
    while (position < size) {
        const size_t length = std::min<size_t>(size - position, 1 + data[position] % 64);
        const bool stillWriting = data[position] & 0x80;
        const QByteArray read
            = QByteArray::fromRawData(reinterpret_cast<const char*>(data + position), qsizetype(length));
        position += length;
        const TaskOutputDecoder::Decoded decoded = decoder.decode(read, stillWriting);
        // While the writer goes on, only whole lines are handed on.
        if (stillWriting && !decoded.text.isEmpty() && !decoded.text.endsWith(QLatin1Char('\n')))
            __builtin_trap();
        check(TaskOutputParser::extractCommands(decoded.text));
    }
    check(TaskOutputParser::extractCommands(decoder.finish()));
    // The whole input as one read, as a script that writes everything at once gives it.
    const QByteArray whole = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    check(TaskOutputParser::extractCommands(QString::fromUtf8(whole)));
    return 0;
}
