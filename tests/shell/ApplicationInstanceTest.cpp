#include "shell/instance/ApplicationInstance.h"

#include "bus/BusNames.h"
#include "shell/ShellHooks.h"
#include "support/GdbusCall.h"
#include "support/PrivateSessionBus.h"
#include "support/RestoredHooks.h"
#include "support/WaitFor.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QDBusMessage openCall(const QStringList& arguments)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(ApplicationInstanceNames::service, ApplicationInstanceNames::objectPath,
                                         ApplicationInstanceNames::interface, ApplicationInstanceNames::openMethod);
    call << arguments;
    return call;
}

// Calls Open and waits for the answer with the event loop running, so that the instance in this
// same process can serve the call. Answers the error name, empty for success.
QString callOpen(QDBusConnection& caller, const QStringList& arguments)
{
    QDBusPendingCall pending = caller.asyncCall(openCall(arguments));
    waitFor([&] { return pending.isFinished(); });
    if (!pending.isFinished())
        return QStringLiteral("no answer");
    return pending.isError() ? pending.error().name() : QString();
}

// Records what reaches the hooks, one line per call.
class ApplicationInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each opened file is logged; thousands of them would bury the test's own output.
        QLoggingCategory::setFilterRules("quillbin.shell.info=false");
        ShellHooks::Opening& opening = ShellHooks::shared().opening;
        opening.openFiles.set([this](const QStringList& paths) { m_opened.append("files " + paths.join('|')); });
        opening.openURL.set([this](const QString& url) { m_opened.append("url " + url); });
        opening.reopen.set([this] { m_opened.append("reopen"); });
    }

    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }

    // What was opened before a last call that this test makes itself, once launch has finished.
    QStringList openedBeforeMarker(QDBusConnection& caller)
    {
        EXPECT_EQ(callOpen(caller, {"/marker"}), QString());
        ApplicationInstance::launchFinished();
        EXPECT_TRUE(waitFor([&] { return m_opened.contains("files /marker"); }));
        return m_opened.mid(0, m_opened.indexOf("files /marker"));
    }

    PrivateSessionBus m_bus;
    QStringList m_opened;
    RestoredHooks<ShellHooks> m_restoredHooks;
};

} // namespace

// The arguments of the own start and of every later one wait until launch has finished and then
// reach the hooks in the order they came, files that came together in one call.
TEST_F(ApplicationInstanceTest, OpensEverythingInArrivalOrderOnceLaunchHasFinished)
{
    ASSERT_TRUE(m_bus.isRunning());
    ApplicationInstance instance(m_bus.connect("instance"));
    ASSERT_EQ(instance.claim({"own.quillbin"}, "/work"), ApplicationInstance::Role::Primary);
    QDBusConnection caller = m_bus.connect("caller");

    const QList<QStringList> calls = {
        {"/a/one.quillbin", "/a/two.qbbundle"},
        {"quillbin://openviashare"},
        {},
        {"/b/x.quillbin", "quillbin://Resize%20Images", "/b/y.quillbin"},
    };
    for (const QStringList& arguments : calls)
        ASSERT_EQ(callOpen(caller, arguments), QString());
    EXPECT_TRUE(m_opened.isEmpty()) << m_opened.join('\n').toStdString();

    ApplicationInstance::launchFinished();
    const QStringList expected = {
        "files /work/own.quillbin", "files /a/one.quillbin|/a/two.qbbundle", "url quillbin://openviashare", "reopen",
        "files /b/x.quillbin",      "url quillbin://Resize%20Images",        "files /b/y.quillbin",
    };
    EXPECT_TRUE(waitFor([&] { return m_opened.size() >= expected.size(); }));
    EXPECT_EQ(m_opened, expected);

    // After launch a start is opened as it comes.
    ASSERT_EQ(callOpen(caller, {"/c/late.quillbin"}), QString());
    EXPECT_TRUE(waitFor([&] { return m_opened.size() > expected.size(); }));
    EXPECT_EQ(m_opened.last(), "files /c/late.quillbin");
}

namespace {

struct Handover
{
    const char* name;
    QStringList arguments;
    const char* expectedError; // empty: taken
};

class ApplicationInstanceHandoverTest : public ApplicationInstanceTest, public ::testing::WithParamInterface<Handover>
{
};

QStringList repeated(const QString& argument, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(argument);
    return list;
}

} // namespace

// A call out of bounds or with arguments that are neither absolute paths nor "quillbin:" URLs is
// refused with an error, and nothing of it is opened.
TEST_P(ApplicationInstanceHandoverTest, RefusesWhatItCannotTake)
{
    const Handover& handover = GetParam();
    ASSERT_TRUE(m_bus.isRunning());
    ApplicationInstance instance(m_bus.connect("instance"));
    ASSERT_EQ(instance.claim({}, "/work"), ApplicationInstance::Role::Primary);
    QDBusConnection caller = m_bus.connect("caller");

    EXPECT_EQ(callOpen(caller, handover.arguments), QString(handover.expectedError));
    const QStringList opened = openedBeforeMarker(caller);
    if (*handover.expectedError)
        EXPECT_TRUE(opened.isEmpty()) << opened.join('\n').toStdString();
    else
        EXPECT_EQ(opened, QStringList {"files " + handover.arguments.join('|')});
}

INSTANTIATE_TEST_SUITE_P(
    Calls,
    ApplicationInstanceHandoverTest,
    ::testing::Values(
        Handover {"MostArguments", repeated("/x.quillbin", 10000), ""},
        Handover {"TooManyArguments", repeated("/x.quillbin", 10001), "org.freedesktop.DBus.Error.LimitsExceeded"},
        Handover {"LongestArgument", {"/" + QString(65535, 'a')}, ""},
        Handover {"TooLongArgument", {"/" + QString(65536, 'a')}, "org.freedesktop.DBus.Error.LimitsExceeded"},
        Handover {"TooLongInUTF8", {"/" + QString(32768, QChar(0xe9))}, "org.freedesktop.DBus.Error.LimitsExceeded"},
        Handover {"RelativePath", {"/a.quillbin", "b.quillbin"}, "org.freedesktop.DBus.Error.InvalidArgs"},
        Handover {"EmptyArgument", {""}, "org.freedesktop.DBus.Error.InvalidArgs"},
        Handover {"FileURL", {"file:///tmp/a.quillbin"}, "org.freedesktop.DBus.Error.InvalidArgs"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct Caller
{
    const char* name;
    bool otherUser;
};

class ApplicationInstanceCallerTest : public ApplicationInstanceTest, public ::testing::WithParamInterface<Caller>
{
};

} // namespace

// Only processes of the user who runs Quillbin may hand it files, even on a bus that lets every
// user in, as root can start one.
TEST_P(ApplicationInstanceCallerTest, TakesArgumentsOnlyFromItsOwnUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to call in as another user";
    ASSERT_NE(::getpwnam("nobody"), nullptr);

    PrivateSessionBus anyUserBus(PrivateSessionBus::Access::AnyUser);
    ASSERT_TRUE(anyUserBus.isRunning());
    const QString address = anyUserBus.address();

    {
        QDBusConnection own = anyUserBus.connect("instance");
        QDBusConnection caller = anyUserBus.connect("caller");
        ApplicationInstance instance(own);
        ASSERT_EQ(instance.claim({}, "/work"), ApplicationInstance::Role::Primary);

        const GdbusCall::Result call = GdbusCall {address,
                                                  ApplicationInstanceNames::service,
                                                  ApplicationInstanceNames::objectPath,
                                                  QString(ApplicationInstanceNames::interface) + ".Open",
                                                  {"['/tmp/handed.quillbin']"},
                                                  GetParam().otherUser}
                                           .run();
        const QString& errors = call.errors;

        const QStringList opened = openedBeforeMarker(caller);
        if (GetParam().otherUser) {
            EXPECT_NE(call.exitCode, 0);
            EXPECT_TRUE(errors.contains("org.freedesktop.DBus.Error.AccessDenied")) << errors.toStdString();
            EXPECT_TRUE(opened.isEmpty()) << opened.join('\n').toStdString();
        } else {
            EXPECT_EQ(call.exitCode, 0) << errors.toStdString();
            EXPECT_EQ(opened, QStringList {"files /tmp/handed.quillbin"});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Callers,
                         ApplicationInstanceCallerTest,
                         ::testing::Values(Caller {"SameUser", false}, Caller {"OtherUser", true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct EarlierOwner
{
    const char* name;
    const char* mode; // how the earlier owner answers, as the helper program takes it
    ApplicationInstance::Role expectedRole;
};

class ApplicationInstanceEarlierOwnerTest : public ApplicationInstanceTest,
                                            public ::testing::WithParamInterface<EarlierOwner>
{
};

} // namespace

// A start that finds the name taken hands its arguments to the owner; when the owner quits instead
// of answering, the start takes the name itself and keeps its arguments; a refusal ends the start
// as a failure.
TEST_P(ApplicationInstanceEarlierOwnerTest, HandsOverOrTakesOverFromTheOwner)
{
    const EarlierOwner& owner = GetParam();
    ASSERT_TRUE(m_bus.isRunning());
    QProcess previous;
    previous.start(QUILLBIN_TEST_HELPERS_DIR "/previous_owner", {m_bus.address(), owner.mode});
    QString output;
    ASSERT_TRUE(waitFor([&] {
        output += QString::fromUtf8(previous.readAllStandardOutput());
        return output.contains("ready\n") || previous.state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(output.contains("ready\n")) << previous.readAllStandardError().toStdString();

    ApplicationInstance instance(m_bus.connect("instance"));
    EXPECT_EQ(instance.claim({"own.quillbin", "quillbin://openviashare"}, "/work"), owner.expectedRole);

    if (owner.expectedRole == ApplicationInstance::Role::Forwarded) {
        EXPECT_TRUE(waitFor([&] {
            output += QString::fromUtf8(previous.readAllStandardOutput());
            return output.contains("received /work/own.quillbin|quillbin://openviashare\n");
        })) << output.toStdString();
    }
    if (owner.expectedRole == ApplicationInstance::Role::Primary) {
        QDBusConnection caller = m_bus.connect("caller");
        EXPECT_EQ(openedBeforeMarker(caller),
                  (QStringList {"files /work/own.quillbin", "url quillbin://openviashare"}));
    }
    previous.kill();
    previous.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Owners,
                         ApplicationInstanceEarlierOwnerTest,
                         ::testing::Values(EarlierOwner {"Accepts", "accept", ApplicationInstance::Role::Forwarded},
                                           EarlierOwner {"Vanishes", "vanish", ApplicationInstance::Role::Primary},
                                           EarlierOwner {"Refuses", "refuse",
                                                         ApplicationInstance::Role::ForwardFailed}),
                         [](const auto& info) { return std::string(info.param.name); });
