/*
 * Checks the two faces of a SignalMatch: the D-Bus rule text it writes and its own decision
 * whether a received message fits. The decision is tested against one fixed signal, so a case
 * differs from it in the match and not in the message. The last test turns this round, keeping the
 * match and altering the message.
 */
#include "cli/bridge/SignalMatch.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {

// A Finish signal from ":1.5" at "/a", interface "b.c", whose first argument is "id".
Message finishSignal()
{
    Message message;
    message.type = Message::Signal;
    message.serial = 7;
    message.sender = ":1.5";
    message.path = "/a";
    message.interface = "b.c";
    message.member = "Finish";
    message.signature = "sb";
    // Little-endian D-Bus layout of "sb": the length 2 in four bytes, "id" and its closing zero,
    // which makes 7 bytes, one byte of padding so that the boolean starts at offset 8, then 1 in
    // four bytes. The s suffix keeps the zero bytes, where a plain literal would end at the first.
    message.body = "\x02\0\0\0id\0\0\x01\0\0\0"s;
    return message;
}

TEST(SignalMatch, WritesItsRule)
{
    const SignalMatch match {":1.5", "/a", "b.c", "Finish", "id"};
    EXPECT_EQ(match.rule(), "type='signal',sender=':1.5',path='/a',interface='b.c',member='Finish',arg0='id'");
}

struct MatchCase
{
    const char* name;
    SignalMatch match;
    bool admitted;
};

class SignalMatchTest : public testing::TestWithParam<MatchCase>
{
};

TEST_P(SignalMatchTest, AdmitsWhatItsRuleAdmits)
{
    EXPECT_EQ(GetParam().match.admits(finishSignal()), GetParam().admitted);
}

// Apart from "Same", a case changes a single field, so a field left out of the comparison shows up
// as exactly one failure.
INSTANTIATE_TEST_SUITE_P(Finish,
                         SignalMatchTest,
                         testing::Values(MatchCase {"Same", {":1.5", "/a", "b.c", "Finish", "id"}, true},
                                         MatchCase {"OtherSender", {":1.6", "/a", "b.c", "Finish", "id"}, false},
                                         MatchCase {"OtherPath", {":1.5", "/b", "b.c", "Finish", "id"}, false},
                                         MatchCase {"OtherInterface", {":1.5", "/a", "b.d", "Finish", "id"}, false},
                                         MatchCase {"OtherMember", {":1.5", "/a", "b.c", "Response", "id"}, false},
                                         MatchCase {"OtherArgument", {":1.5", "/a", "b.c", "Finish", "ie"}, false},
                                         MatchCase {"ArgumentPrefix", {":1.5", "/a", "b.c", "Finish", "i"}, false}),
                         [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(SignalMatch, AdmitsOnlySignalsWhoseFirstArgumentIsAText)
{
    const SignalMatch match {":1.5", "/a", "b.c", "Finish", "id"};
    Message call = finishSignal();
    call.type = Message::MethodCall;
    EXPECT_FALSE(match.admits(call));
    Message number = finishSignal();
    number.signature = "ub";
    // Starts with the same four bytes as the text body, so the signature has to decide that the
    // first argument is a number.
    number.body = "\x02\0\0\0\x01\0\0\0"s;
    EXPECT_FALSE(match.admits(number));
}

} // namespace
