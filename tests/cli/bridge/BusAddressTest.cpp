/*
 * Checks how a bus address string is split into the sockets it names and the reasons given for
 * entries passed over. Each table row sends one address through BusAddress::parse and compares
 * both resulting lists whole, so a missing, additional or reordered item fails the row, and an
 * empty list demands that nothing was reported there.
 */
#include "cli/bridge/BusAddress.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct AddressCase
{
    const char* name;
    const char* address;
    // In the order the address names them, with escapes already decoded; the flag is true for
    // abstract= and false for path=.
    std::vector<BusAddress::Socket> sockets;
    // A refused entry does not end the parsing: in OtherTransportPassedOver the tcp entry is
    // reported here and the unix entry after the semicolon still gives /y.
    std::vector<std::string> refusals;
};

class BusAddressTest : public testing::TestWithParam<AddressCase>
{
};

TEST_P(BusAddressTest, TakesUnixSocketsOnly)
{
    const BusAddress::Entries entries = BusAddress::parse(GetParam().address);
    EXPECT_EQ(entries.sockets, GetParam().sockets);
    EXPECT_EQ(entries.refusals, GetParam().refusals);
}

// In EscapedPath the %2c becomes a comma inside the path; an unescaped comma would begin another
// key, as in PathAndAbstract.
INSTANTIATE_TEST_SUITE_P(
    Addresses,
    BusAddressTest,
    testing::Values(
        AddressCase {"Path", "unix:path=/run/user/1000/bus", {{"/run/user/1000/bus", false}}, {}},
        AddressCase {"AbstractWithGuid",
                     "unix:abstract=/tmp/dbus-Ab1,guid=0123456789abcdef0123456789abcdef",
                     {{"/tmp/dbus-Ab1", true}},
                     {}},
        AddressCase {"EscapedPath", "unix:path=/tmp/a%20b%2cc", {{"/tmp/a b,c", false}}, {}},
        AddressCase {"SeveralInOrder", "unix:abstract=/x;unix:path=/y", {{"/x", true}, {"/y", false}}, {}},
        AddressCase {"OtherTransportPassedOver",
                     "tcp:host=127.0.0.1,port=9;unix:path=/y",
                     {{"/y", false}},
                     {"the transport of \"tcp:host=127.0.0.1,port=9\" is not supported"}},
        AddressCase {"ListeningOnly",
                     "unix:tmpdir=/tmp",
                     {},
                     {"\"unix:tmpdir=/tmp\" has the key tmpdir, which is not supported"}},
        AddressCase {
            "PathAndAbstract", "unix:path=/a,abstract=/b", {}, {"\"unix:path=/a,abstract=/b\" names no one socket"}},
        AddressCase {"NoSocket", "unix:guid=01", {}, {"\"unix:guid=01\" names no socket"}},
        AddressCase {"BadEscape", "unix:path=/a%zz", {}, {"\"unix:path=/a%zz\" does not read as an address"}},
        AddressCase {"EscapedNul", "unix:path=/a%00", {}, {"\"unix:path=/a%00\" does not read as an address"}},
        AddressCase {"Empty", "", {}, {"the bus address is empty"}}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

} // namespace
