#include "cli/bridge/MessageWriter.h"

#include "cli/bridge/OutgoingMessage.h"
#include "cli/bridge/RequestMessage.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {

// What is written, and the bytes the wire format's marshalling rules make of it in little-endian
// order. Literals are cut after each escape that a following hex digit would extend.
struct WriterCase
{
    const char* name;
    std::function<void(MessageWriter&)> write;
    std::string bytes;
};

class MessageWriterTest : public testing::TestWithParam<WriterCase>
{
};

TEST_P(MessageWriterTest, MarshalsAsTheWireFormatSays)
{
    MessageWriter writer;
    GetParam().write(writer);
    EXPECT_EQ(writer.bytes(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Values,
    MessageWriterTest,
    testing::Values(
        WriterCase {"Uint32", [](MessageWriter& w) { w.appendUint32(0x12345678); }, "\x78\x56\x34\x12"s},
        WriterCase {"BooleanTrueIsAUint32One", [](MessageWriter& w) { w.appendBoolean(true); }, "\x01\0\0\0"s},
        // An INT64 after a byte starts on the next 8-byte boundary, after zero padding.
        WriterCase {"Int64AlignedAfterAByte",
                    [](MessageWriter& w) {
                        w.appendByte(0x2a);
                        w.appendInt64(-2);
                    },
                    "\x2a\0\0\0\0\0\0\0"
                    "\xfe\xff\xff\xff\xff\xff\xff\xff"s},
        WriterCase {"StringIsLengthBytesAndNul", [](MessageWriter& w) { w.appendString("foo"); }, "\x03\0\0\0foo\0"s},
        WriterCase {"EmptyString", [](MessageWriter& w) { w.appendString(""); }, "\0\0\0\0\0"s},
        WriterCase {"SignatureHasAByteLength", [](MessageWriter& w) { w.appendSignature("a{sv}"); },
                    "\x05"
                    "a{sv}\0"s},
        // An array holding only the INT64 5: its length counts the element's 8 bytes, not the padding
        // after the length.
        WriterCase {"ArrayOfOneInt64",
                    [](MessageWriter& w) {
                        const MessageWriter::Array array = w.openArray(8);
                        w.appendInt64(5);
                        w.closeArray(array);
                    },
                    "\x08\0\0\0"
                    "\0\0\0\0"
                    "\x05\0\0\0\0\0\0\0"s},
        // The padding to the first element is there even with no element.
        WriterCase {"EmptyArrayKeepsItsPadding", [](MessageWriter& w) { w.closeArray(w.openArray(8)); },
                    "\0\0\0\0\0\0\0\0"s},
        WriterCase {"ArrayOfStrings",
                    [](MessageWriter& w) {
                        const MessageWriter::Array array = w.openArray(4);
                        w.appendString("a");
                        w.appendString("bc");
                        w.closeArray(array);
                    },
                    "\x0f\0\0\0"
                    "\x01\0\0\0"
                    "a\0"
                    "\0\0"
                    "\x02\0\0\0"
                    "bc\0"s},
        // The request's a{sv}: entries in the order of their keys, each 8-aligned, each value a variant
        // of its type's signature and value.
        WriterCase {
            "RequestDictionary",
            [](MessageWriter& w) {
                RequestMessage::appendDictionary(
                    w,
                    {{"action", std::string("list")}, {"n", 3LL}, {"q", true}, {"t", std::vector<std::string> {"u"}}});
            },
            "\x5e\0\0\0"
            "\0\0\0\0"
            "\x06\0\0\0"
            "action\0"
            "\x01s\0"
            "\0\0"
            "\x04\0\0\0"
            "list\0"
            "\0\0\0\0\0\0\0"
            "\x01\0\0\0"
            "n\0"
            "\x01x\0"
            "\0\0\0\0\0\0\0"
            "\x03\0\0\0\0\0\0\0"
            "\x01\0\0\0"
            "q\0"
            "\x01"
            "b\0"
            "\0\0\0"
            "\x01\0\0\0"
            "\x01\0\0\0"
            "t\0"
            "\x02"
            "as\0"
            "\0\0"
            "\x06\0\0\0"
            "\x01\0\0\0"
            "u\0"s},
        // The bus's Hello call, the first message of every connection: 128 bytes, no body.
        WriterCase {"HelloCall",
                    [](MessageWriter& w) {
                        for (const char byte : OutgoingMessage::busCall("Hello", {}, {}).marshal(1))
                            w.appendByte(static_cast<std::uint8_t>(byte));
                    },
                    "l\x01\0\x01"
                    "\0\0\0\0"
                    "\x01\0\0\0"
                    "\x6d\0\0\0"
                    "\x01\x01o\0"
                    "\x15\0\0\0"
                    "/org/freedesktop/DBus\0"
                    "\0\0"
                    "\x02\x01s\0"
                    "\x14\0\0\0"
                    "org.freedesktop.DBus\0"
                    "\0\0\0"
                    "\x03\x01s\0"
                    "\x05\0\0\0"
                    "Hello\0"
                    "\0\0"
                    "\x06\x01s\0"
                    "\x14\0\0\0"
                    "org.freedesktop.DBus\0"
                    "\0\0\0"s},
        // An error answering serial 9: its name and reply serial, and a body of one text.
        WriterCase {"ErrorReply",
                    [](MessageWriter& w) {
                        OutgoingMessage error;
                        error.type = 3;
                        error.errorName = "x.E";
                        error.replySerial = 9;
                        error.destination = ":1.2";
                        error.signature = "s";
                        error.body = "\x01\0\0\0m\0"s;
                        for (const char byte : error.marshal(4))
                            w.appendByte(static_cast<std::uint8_t>(byte));
                    },
                    "l\x03\0\x01"
                    "\x06\0\0\0"
                    "\x04\0\0\0"
                    "\x2f\0\0\0"
                    "\x04\x01s\0"
                    "\x03\0\0\0"
                    "x.E\0"
                    "\0\0\0\0"
                    "\x05\x01u\0"
                    "\x09\0\0\0"
                    "\x06\x01s\0"
                    "\x04\0\0\0"
                    ":1.2\0"
                    "\0\0\0"
                    "\x08\x01g\0"
                    "\x01s\0"
                    "\0"
                    "\x01\0\0\0"
                    "m\0"s}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

} // namespace
