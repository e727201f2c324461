/*
 * Runs qb once per address case against a private session bus and compares its standard output,
 * standard error and exit code. Each case puts the bus in a fresh folder, connects a fake
 * application to it, and hands qb an environment holding just the address variables that the case
 * names. The bus and the fake application have to be up before qb starts, as qb is run a single
 * time without a retry.
 */
#include "FakeQuillbin.h"
#include "QbRunner.h"
#include "support/PrivateSessionBus.h"
#include "support/SessionBusTest.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

namespace {

const char kOpened[] = "Quillbin grid opened\n";
const char kNoAnswer[] = "Could not communicate with Quillbin, check Quillbin is running\n";

// Where the bus listens and how qb is told to find it; FOLDER stands for a fresh private folder.
// A null address leaves DBUS_SESSION_BUS_ADDRESS unset, a null runtime folder XDG_RUNTIME_DIR.
struct AddressCase
{
    // Also ends the test's name, so it must be unique in the list and hold only letters, digits
    // and underscores.
    const char* name;
    const char* listenAddress;
    const char* sessionAddress;
    const char* runtimeFolder;
    const char* standardOutput;
    // With QUILLBIN_CLI_DEBUG set.
    const char* standardError;
    int exitCode;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, not
// the bytes of the struct.
void PrintTo(const AddressCase& addressCase, std::ostream* stream)
{
    *stream << addressCase.name;
}

class SessionBusAddressTest : public testing::TestWithParam<AddressCase>
{
};

// qb reaches the session bus over a Unix socket by path or in the abstract namespace, named by
// DBUS_SESSION_BUS_ADDRESS or found in XDG_RUNTIME_DIR, and passes over every other transport.
TEST_P(SessionBusAddressTest, ReachesTheBusWhereTheAddressSays)
{
    // A short path, because a Unix socket's path must fit in about 108 bytes. Declared before the
    // bus, the folder is removed after the bus is gone.
    const QTemporaryDir folder(QStringLiteral("/tmp/qb-bus-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    // With the folder /tmp/qb-bus-Ab12Cd, "unix:path=FOLDER/bus" becomes
    // "unix:path=/tmp/qb-bus-Ab12Cd/bus".
    const auto placed = [&folder](const char* text) {
        return QString::fromUtf8(text).replace(QStringLiteral("FOLDER"), folder.path());
    };
    const PrivateSessionBus bus(PrivateSessionBus::Access::ThisUser, placed(GetParam().listenAddress));
    ASSERT_TRUE(busStarted(bus.address()));
    // Takes the bus's own address, not the case's session address, so the application is there
    // even in the cases where qb must fail to find it.
    FakeQuillbin application(bus.address());
    ASSERT_TRUE(application.isServing());
    application.answerWith({"Quillbin grid opened"}, true);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both go first, or a variable inherited from the desktop running the tests would stand in for
    // one the case leaves null.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (GetParam().sessionAddress)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), placed(GetParam().sessionAddress));
    if (GetParam().runtimeFolder)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), placed(GetParam().runtimeFolder));
    environment.insert(QStringLiteral("QUILLBIN_CLI_DEBUG"), QStringLiteral("1"));
    const QbResult result = runQbIn(environment, {QStringLiteral("open")});

    EXPECT_EQ(result.standardOutput.toStdString(), GetParam().standardOutput);
    EXPECT_EQ(result.standardError.toStdString(), GetParam().standardError);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Qb,
    SessionBusAddressTest,
    testing::Values(
        AddressCase {"Path", "unix:path=FOLDER/bus", "unix:path=FOLDER/bus", nullptr, kOpened, "", 0},
        AddressCase {"EscapedPathWithGuid", "unix:path=FOLDER/bus",
                     "unix:path=FOLDER%2fbus,guid=0123456789abcdef0123456789abcdef", nullptr, kOpened, "", 0},
        AddressCase {"Abstract", "unix:abstract=FOLDER/bus", "unix:abstract=FOLDER/bus", nullptr, kOpened, "", 0},
        AddressCase {"RuntimeFolderWithoutAddress", "unix:path=FOLDER/bus", nullptr, "FOLDER", kOpened, "", 0},
        AddressCase {"OtherTransportPassedOver", "unix:path=FOLDER/bus",
                     "tcp:host=127.0.0.1,port=9;unix:path=FOLDER/bus", nullptr, kOpened,
                     "qb: Passing over a bus address: the transport of \"tcp:host=127.0.0.1,port=9\" is not "
                     "supported\n",
                     0},
        AddressCase {"OnlyOtherTransport", "unix:path=FOLDER/bus", "tcp:host=127.0.0.1,port=9", nullptr, kNoAnswer,
                     "qb: No session bus: the transport of \"tcp:host=127.0.0.1,port=9\" is not supported\n", 69},
        AddressCase {"NoAddressNorRuntimeFolder", "unix:path=FOLDER/bus", nullptr, nullptr, kNoAnswer,
                     "qb: No session bus: neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set\n", 69}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

} // namespace
