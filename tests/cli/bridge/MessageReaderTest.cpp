/*
 * Checks the decoding of D-Bus messages from raw bytes, against messages written out by hand. One
 * signal in both byte orders must give the same fields; copies of it with a single byte changed,
 * or cut short, must give an exact error or a still readable message. A generated method return
 * then probes the nesting limit of variants. The offsets in the patch table count into the
 * little-endian signal, so a change to its layout moves them all.
 */
#include "cli/bridge/MessageReader.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {

// A Finish signal from ":1.5" at "/a", interface "b.c", with the arguments "id" and true, as the wire
// format lays it out in little-endian order: 16 fixed bytes, the header fields from offset 16 (path,
// interface, member, signature, sender), each on an 8-byte boundary, padding to 88, and the body.
const std::string kSignal = "l\x04\0\x01"
                            "\x0c\0\0\0"
                            "\x07\0\0\0"
                            "\x45\0\0\0"
                            "\x01\x01o\0"
                            "\x02\0\0\0"
                            "/a\0"
                            "\0\0\0\0\0"
                            "\x02\x01s\0"
                            "\x03\0\0\0"
                            "b.c\0"
                            "\0\0\0\0"
                            "\x03\x01s\0"
                            "\x06\0\0\0"
                            "Finish\0"
                            "\0"
                            "\x08\x01g\0"
                            "\x02sb\0"
                            "\x07\x01s\0"
                            "\x04\0\0\0"
                            ":1.5\0"
                            "\0\0\0"
                            "\x02\0\0\0"
                            "id\0"
                            "\0"
                            "\x01\0\0\0"s;

// The same signal in big-endian order.
const std::string kBigEndianSignal = "B\x04\0\x01"
                                     "\0\0\0\x0c"
                                     "\0\0\0\x07"
                                     "\0\0\0\x45"
                                     "\x01\x01o\0"
                                     "\0\0\0\x02"
                                     "/a\0"
                                     "\0\0\0\0\0"
                                     "\x02\x01s\0"
                                     "\0\0\0\x03"
                                     "b.c\0"
                                     "\0\0\0\0"
                                     "\x03\x01s\0"
                                     "\0\0\0\x06"
                                     "Finish\0"
                                     "\0"
                                     "\x08\x01g\0"
                                     "\x02sb\0"
                                     "\x07\x01s\0"
                                     "\0\0\0\x04"
                                     ":1.5\0"
                                     "\0\0\0"
                                     "\0\0\0\x02"
                                     "id\0"
                                     "\0"
                                     "\0\0\0\x01"s;

TEST(MessageReader, ReadsTheFieldsInEitherByteOrder)
{
    for (const std::string& bytes : {kSignal, kBigEndianSignal}) {
        // The header fields take 0x45 = 69 bytes from offset 16 and end at 85, padding brings that
        // to 88, and the 12 bytes of body make 100.
        EXPECT_EQ(MessageReader::messageSize(bytes).size, 100u);
        const MessageReader::ReadOutcome read = MessageReader::read(bytes);
        // Stops here on failure, because the lines below dereference the optional message.
        ASSERT_TRUE(read.message) << read.error;
        EXPECT_EQ(read.message->type, 4);
        EXPECT_EQ(read.message->serial, 7u);
        EXPECT_EQ(read.message->path, "/a");
        EXPECT_EQ(read.message->interface, "b.c");
        EXPECT_EQ(read.message->member, "Finish");
        EXPECT_EQ(read.message->sender, ":1.5");
        EXPECT_EQ(read.message->signature, "sb");
        EXPECT_EQ(read.message->body.size(), 12u);
    }
}

// The signal with one byte changed, and what the reader makes of it: the error, or on success the
// message's type and sender.
struct PatchCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    // Counted from 0 in kSignal: the fixed part is 0 to 15, the path field starts at 16, the
    // interface at 32, the member at 48, the signature at 64, the sender at 72 and the body at 88.
    std::size_t offset;
    char byte;
    // The exact text expected, or an empty string when the changed message must still be read;
    // type and sender are compared only in that case.
    const char* error;
    int type;
    const char* sender;
};

class MessageReaderPatchTest : public testing::TestWithParam<PatchCase>
{
};

TEST_P(MessageReaderPatchTest, RefusesWhatBreaksTheWireFormat)
{
    std::string bytes = kSignal;
    bytes[GetParam().offset] = GetParam().byte;
    const MessageReader::ReadOutcome read = MessageReader::read(bytes);
    EXPECT_EQ(read.error, GetParam().error);
    // An empty error and a present message must go together. The assertion also guards the
    // dereferences below, since a mismatch ends the test here.
    ASSERT_EQ(read.message.has_value(), *GetParam().error == '\0');
    if (read.message) {
        EXPECT_EQ(read.message->type, GetParam().type);
        EXPECT_EQ(read.message->sender, GetParam().sender);
    }
}

// A row breaks one rule by its position. Byte 4 set to 0x0d announces 13 bytes of body, so 101 in
// all where 100 are there. Byte 7 set to 0x08 makes the body length 0x0800000c, just above the
// format's 128 MiB. Byte 76 set to 5 stretches the sender over 80 to 84 and puts its NUL at 85,
// one past the end of the header fields. Byte 72 set to 0x0a turns the sender into a field of
// unknown code, which is skipped, so the message reads with an empty sender.
INSTANTIATE_TEST_SUITE_P(
    Signal,
    MessageReaderPatchTest,
    testing::Values(PatchCase {"UnknownByteOrder", 0, 'x', "an unknown byte order", 0, ""},
                    PatchCase {"InvalidType", 1, 0, "a message of the invalid type", 0, ""},
                    PatchCase {"UnknownTypeIsRead", 1, 9, "", 9, ":1.5"},
                    PatchCase {"OtherProtocolVersion", 3, 2, "an unknown protocol version", 0, ""},
                    PatchCase {"BodyLongerThanTheBytes", 4, 0x0d, "a message whose length is not its header's", 0, ""},
                    PatchCase {"LongerThanTheWireFormatAllows", 7, 0x08, "a message longer than the wire format allows",
                               0, ""},
                    PatchCase {"SerialZero", 8, 0, "a message with serial 0", 0, ""},
                    PatchCase {"HugeHeader", 15, 0x7f, "a header longer than the wire format allows", 0, ""},
                    PatchCase {"PathNotAnObjectPath", 24, 'a', "header field 1 does not read", 0, ""},
                    PatchCase {"NonZeroPaddingBetweenFields", 28, 1, "a header field does not read", 0, ""},
                    PatchCase {"FieldTwice", 48, 2, "header field 2 comes twice", 0, ""},
                    PatchCase {"UnknownFieldLeavesASignalWithoutMember", 48, 0x0b,
                               "a signal without path, interface or member", 0, ""},
                    PatchCase {"FieldOfTheWrongType", 50, 'o', "header field 3 has the wrong type", 0, ""},
                    PatchCase {"SignatureNotValid", 69, '(', "header field 8 does not read", 0, ""},
                    PatchCase {"UnknownFieldPassedOver", 72, 0x0a, "", 4, ""},
                    PatchCase {"TextLongerThanItsField", 76, 0x05, "header field 7 does not read", 0, ""},
                    PatchCase {"NonZeroHeaderPadding", 86, 1, "the header's padding does not read", 0, ""},
                    PatchCase {"TextNotUtf8", 92, '\xff', "the body does not read as its signature says", 0, ""},
                    PatchCase {"TextWithoutItsNul", 94, 'x', "the body does not read as its signature says", 0, ""},
                    PatchCase {"NonZeroBodyPadding", 95, 1, "the body does not read as its signature says", 0, ""},
                    PatchCase {"BooleanTwo", 96, 2, "the body does not read as its signature says", 0, ""}),
    [](const testing::TestParamInfo<PatchCase>& info) { return std::string(info.param.name); });

TEST(MessageReader, RefusesACutMessage)
{
    // Only the last byte of the body is missing, yet the length must match exactly.
    EXPECT_EQ(MessageReader::read(kSignal.substr(0, 99)).error, "a message whose length is not its header's");
    // The length of the header fields sits in bytes 12 to 15, so with 15 bytes the total can't be
    // worked out yet and the size is 0.
    EXPECT_EQ(MessageReader::messageSize(kSignal.substr(0, 15)).size, 0u);
}

// A method return whose body is a variant holding the given number of variants more, nested, around
// a byte: 63 variants in all read, 64 reach the wire format's limit of 64 nested containers.
std::string nestedVariants(int levels)
{
    // Variants and bytes align to 1, so the levels follow each other without padding.
    std::string body;
    for (int level = 0; level < levels; ++level)
        body += "\x01v\0"s;
    // The innermost variant has the signature y and the value 5. It counts as a variant too, so
    // the body holds levels + 1 of them.
    body += "\x01y\0\x05"s;
    // The length must fit in one byte, as the header below fills the other three with zeros. The
    // body has 3 * levels + 4 bytes, 193 for 63 levels, and would pass 255 from 84 levels on.
    const char length = static_cast<char>(body.size());
    // The header fields are the reply serial, 8 bytes, and the signature v, 7 bytes: together the
    // 0x0f announced. They end at offset 31, and one zero byte pads the header to 32, where the
    // body starts.
    return "l\x02\0\x01"s + length
        + "\0\0\0"
          "\x01\0\0\0"
          "\x0f\0\0\0"
          "\x05\x01u\0"
          "\x01\0\0\0"
          "\x08\x01g\0"
          "\x01v\0"
          "\0"s
        + body;
}

TEST(MessageReader, LimitsTheNestingOfVariants)
{
    // 62 levels and the innermost variant make 63; one level more makes 64 and must fail, which
    // pins the limit from both sides.
    EXPECT_EQ(MessageReader::read(nestedVariants(62)).error, "");
    EXPECT_EQ(MessageReader::read(nestedVariants(63)).error, "the body does not read as its signature says");
}

} // namespace
