/*
 * Calls the bridge's submit method with hand-built D-Bus arguments and checks what comes back. The
 * method's own reply only shows whether the call was accepted; the outcome follows as response and
 * finish signals, which a BridgeListener collects once the event loop runs. One application serves
 * all tests of a suite, so Drop Bar changes made by one request are seen by the next. Three groups
 * of tests share the fixture: dictionaries with odd contents, arguments of the wrong D-Bus
 * signature, and a check that the signals reach the requester alone.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "bus/BusNames.h"
#include "support/BridgeListener.h"
#include "support/PrivateSessionBus.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QUuid>

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>

namespace {

// Requests made by hand, as a script calling the bus directly makes them, to one application whose
// grid holds an action that answers with what it was given, and whose Drop Bar holds a text stack
// and a stack with a file and a text.
class RawRequestFixture : public testing::Test
{
protected:
    // Runs once for each suite built on this fixture, so the parameter rows share one application.
    // The grid, actions and Drop Bar are written before the start. A failed assertion returns from
    // here at once, which leaves s_ready false.
    static void SetUpTestSuite()
    {
        s_environment = std::make_unique<Environment>();
        ASSERT_TRUE(busStarted(s_environment->bus.address()));
        ASSERT_TRUE(PreparedHome::writeGrid(s_environment->home, {{"Echo", "Echo"}}));
        ASSERT_TRUE(PreparedHome::installFixtureActions(s_environment->home));
        // The first item's data is no readable bookmark. The JsonNotBoolean row relies on this:
        // its listing of the stack shows the text "note" and nothing for the file.
        const QVariantMap mixed {{"title", "Mixed"},
                                 {"items",
                                  QVariantList {QVariantMap {{"type", "url"}, {"data", QByteArray("not a bookmark")}},
                                                QVariantMap {{"type", "text"}, {"string", "note"}}}}};
        ASSERT_TRUE(PreparedHome::writeDropBars({PreparedHome::textStack("Notes", {"only text"}), mixed}));
        ASSERT_TRUE(s_environment->application.start()) << s_environment->application.log().toStdString();
        s_ready = true;
    }

    static void TearDownTestSuite()
    {
        // Ends the application and its bus now and not at program exit, and lets the next suite on
        // this fixture start from a fresh home.
        s_environment.reset();
        s_ready = false;
    }

    // Gives each test a bus connection of its own, so signals addressed to an earlier test's
    // connection cannot turn up in this one.
    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << "the application did not start";
        // Qt keeps connections in a table by name for the whole process, and connecting under a
        // name still in use returns the existing connection. A random name rules that out.
        m_connectionName = "raw-client-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_connection = QDBusConnection::connectToBus(s_environment->bus.address(), m_connectionName);
        ASSERT_TRUE(m_connection.isConnected());
    }

    void TearDown() override { QDBusConnection::disconnectFromBus(m_connectionName); }

    // Sends the arguments as they are, one D-Bus argument for each list entry, and blocks up to 30
    // seconds for the method's reply. Events are not processed meanwhile, so a listener sees the
    // signals only when the test waits afterwards.
    QDBusMessage submit(const QVariantList& arguments)
    {
        QDBusMessage call
            = QDBusMessage::createMethodCall(CmdLineBridgeNames::service, CmdLineBridgeNames::objectPath,
                                             CmdLineBridgeNames::interface, CmdLineBridgeNames::submitMethod);
        call.setArguments(arguments);
        return m_connection.call(call, QDBus::Block, 30000);
    }

    // The member order matters: the bus must exist before the application takes its address, and
    // destruction in reverse ends the application first, then the bus, then the home.
    struct Environment
    {
        TemporaryHome home;
        PrivateSessionBus bus;
        ApplicationUnderTest application {bus.address()};
    };
    static std::unique_ptr<Environment> s_environment;
    static bool s_ready;

    QString m_connectionName;
    // QDBusConnection has no default constructor; this only fills the member until SetUp assigns
    // the real connection.
    QDBusConnection m_connection {QString()};
};

std::unique_ptr<RawRequestFixture::Environment> RawRequestFixture::s_environment;
bool RawRequestFixture::s_ready = false;

// One request and the signals it must cause, in order. A reply is written as "response <id> text"
// or "finish <id> true", the last word telling whether the request succeeded.
struct RawCase
{
    const char* name;
    QVariantMap request;
    QStringList replies; // what the caller receives, its request id written as "<id>"
    // False leaves the id out of the request altogether, which differs from sending an empty one.
    bool withRequestId = true;
};

// Googletest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's bytes.
void PrintTo(const RawCase& rawCase, std::ostream* stream)
{
    *stream << rawCase.name;
}

class RawRequestTest : public RawRequestFixture, public testing::WithParamInterface<RawCase>
{
};

TEST_P(RawRequestTest, AnswersWithTheRequestsIdAlone)
{
    // The listener has to be in place before the request is sent, or the first signals could pass
    // unheard.
    BridgeListener listener(m_connection);
    ASSERT_TRUE(listener.isListening());
    QVariantMap request = GetParam().request;
    const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (GetParam().withRequestId)
        request.insert("requestId", requestId);

    const QDBusMessage reply = submit({request});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // Finish is the last signal of a request, so by then the responses have been collected as
    // well.
    ASSERT_TRUE(waitFor([&] { return listener.hasFinish(); }));

    QStringList expected;
    // Each line is copied because replace() edits it in place. With no id in the request, value()
    // gives an empty text, and the Empty row spells that out as two spaces after "response".
    for (QString line : GetParam().replies)
        expected.append(line.replace("<id>", request.value("requestId").toString()));
    EXPECT_EQ(listener.replies().join('\n').toStdString(), expected.join('\n').toStdString());
}

const QString kInvalid = "Error: Invalid command line task notification";

// The rows build on one Drop Bar, so their order counts. Stacks 0 and 1 are each locked and then
// unlocked, and ResetNotBoolean renames "Mixed" to its own name, so the later JsonNotBoolean
// listing still finds both as prepared. The narrow integers go through QVariant::fromValue to keep
// their D-Bus type. IndexBeyondSigned would be -1 if squeezed into 64 signed bits; the message
// must show the unsigned number. TooManyFiles is one above 10000, while TooMuchText has a name of
// exactly 1048576 characters, which the request's other text takes past the limit.
INSTANTIATE_TEST_SUITE_P(
    Requests,
    RawRequestTest,
    testing::Values(
        // A request without an id is answered with an empty one.
        RawCase {"Empty", {}, {"response  " + kInvalid, "finish  false"}, false},
        RawCase {"NoAction", {{"json", true}}, {"response <id> " + kInvalid, "finish <id> false"}},
        RawCase {"ActionNotText", {{"action", 5}}, {"response <id> " + kInvalid, "finish <id> false"}},
        RawCase {"ActionInAnotherCase",
                 {{"action", "LIST"}},
                 {"response <id> Error: Unknown command: LIST", "finish <id> false"}},
        RawCase {"IndexAsText",
                 {{"action", "lock"}, {"index", "0"}},
                 {"response <id> Error: Missing index for lock command.", "finish <id> false"}},
        RawCase {"IndexAsReal",
                 {{"action", "unlock"}, {"index", 0.0}},
                 {"response <id> Error: Missing index for unlock command.", "finish <id> false"}},
        RawCase {"RenameWithoutIndex",
                 {{"action", "rename"}, {"newName", "Other"}},
                 {"response <id> Error: Missing index for rename command.", "finish <id> false"}},
        RawCase {"RemoveWithoutIndex",
                 {{"action", "remove"}},
                 {"response <id> Error: Missing index for remove command.", "finish <id> false"}},
        RawCase {"Index32Bit",
                 {{"action", "lock"}, {"index", qint32(0)}},
                 {"response <id> Successfully locked stack at index 0.", "finish <id> true"}},
        RawCase {"IndexUnsigned32Bit",
                 {{"action", "unlock"}, {"index", quint32(0)}},
                 {"response <id> Successfully unlocked stack at index 0.", "finish <id> true"}},
        RawCase {"Index16Bit",
                 {{"action", "lock"}, {"index", QVariant::fromValue(qint16(1))}},
                 {"response <id> Successfully locked stack at index 1.", "finish <id> true"}},
        RawCase {"IndexByte",
                 {{"action", "unlock"}, {"index", QVariant::fromValue(uchar(1))}},
                 {"response <id> Successfully unlocked stack at index 1.", "finish <id> true"}},
        RawCase {"IndexBeyondSigned",
                 {{"action", "remove"}, {"index", std::numeric_limits<quint64>::max()}},
                 {"response <id> Error: Index 18446744073709551615 is out of bounds.", "finish <id> false"}},
        RawCase {"NewNameNotText",
                 {{"action", "rename"}, {"index", qint64(1)}, {"newName", 5}},
                 {"response <id> Error: Must provide either a new name or --reset flag.", "finish <id> false"}},
        RawCase {"ResetNotBoolean",
                 {{"action", "rename"}, {"index", qint64(1)}, {"newName", "Mixed"}, {"reset", "true"}},
                 {"response <id> Successfully renamed stack at index 1 to \"Mixed\".", "finish <id> true"}},
        RawCase {"NameAndReset",
                 {{"action", "rename"}, {"index", qint64(1)}, {"newName", "Other"}, {"reset", true}},
                 {"response <id> Error: Cannot provide both a new name and --reset flag.", "finish <id> false"}},
        RawCase {"JsonNotBoolean",
                 {{"action", "list-items"}, {"json", "yes"}},
                 {"response <id> \nCurrent Drop Bar Items:\n0: Notes:\n  - Text: \"only text\"\n"
                  "1: Mixed:\n  - Text: \"note\"\n",
                  "finish <id> true"}},
        RawCase {"FilesNotAList",
                 {{"action", "add"}, {"files", "/"}},
                 {"response <id> Error: No files provided to add", "finish <id> false"}},
        RawCase {"RunWithoutName",
                 {{"action", "run"}, {"event", "clicked"}},
                 {"response <id> Error: Missing action name or event for run command.", "finish <id> false"}},
        RawCase {"RunWithEventNotText",
                 {{"action", "run"}, {"name", "Echo"}, {"event", true}},
                 {"response <id> Error: Missing action name or event for run command.", "finish <id> false"}},
        RawCase {"RunWithUnknownEvent",
                 {{"action", "run"}, {"name", "Echo"}, {"event", "exploded"}, {"files", QStringList {"/"}}},
                 {"response <id> Error: Unknown event 'exploded': the event must be either \"clicked\" or \"dragged\"",
                  "finish <id> false"}},
        RawCase {"RunWithEventInAnotherCase",
                 {{"action", "run"}, {"name", "Echo"}, {"event", "Dragged"}},
                 {"response <id> Error: Unknown event 'Dragged': the event must be either \"clicked\" or \"dragged\"",
                  "finish <id> false"}},
        RawCase {"TooManyFiles",
                 {{"action", "add"}, {"files", QStringList(10001, "/")}},
                 {"response <id> Error: The request holds 10001 items, more than the 10000 one request may hold: add "
                  "them in batches of 10000 or fewer",
                  "finish <id> false"}},
        RawCase {"TooMuchText",
                 {{"action", "run"}, {"name", QString(1024 * 1024, 'x')}, {"event", "clicked"}},
                 {"response <id> Error: The request holds more than 1048576 characters of names and text: add the "
                  "items in smaller batches",
                  "finish <id> false"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole argument list, whose types make up the signature of the call.
struct SignatureCase
{
    const char* name;
    QVariantList arguments;
};

void PrintTo(const SignatureCase& signatureCase, std::ostream* stream)
{
    *stream << signatureCase.name;
}

class WrongSignatureTest : public RawRequestFixture, public testing::WithParamInterface<SignatureCase>
{
};

// A call that does not carry exactly one dictionary of variants is turned down by a D-Bus error in
// the method's reply, so there are no signals to listen for.
TEST_P(WrongSignatureTest, IsRefusedAsInvalidArguments)
{
    const QDBusMessage reply = submit(GetParam().arguments);
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs");
}

// Makes a dictionary that travels as a{ss}, where a QVariantMap travels as a{sv}: the contents
// look right but the signature differs. The type has to be registered before QtDBus can marshal
// it.
QVariant textDictionary()
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    return QVariant::fromValue(QMap<QString, QString> {{"action", "list"}});
}

INSTANTIATE_TEST_SUITE_P(Requests,
                         WrongSignatureTest,
                         testing::Values(SignatureCase {"NoArgument", {}},
                                         SignatureCase {"Text", {"list"}},
                                         SignatureCase {"TwoArguments", {QVariantMap {{"action", "list"}}, "list"}},
                                         SignatureCase {"DictionaryOfTexts", {textDictionary()}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another tool on the bus, listening for the bridge's signals, sees none of a request it did not make.
TEST_F(RawRequestFixture, RepliesReachOnlyTheRequester)
{
    // The bystander needs a connection of its own, since the bus tells clients apart by
    // connection.
    const QString bystanderName = "bystander-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection bystander = QDBusConnection::connectToBus(s_environment->bus.address(), bystanderName);
    BridgeListener overheard(bystander);
    BridgeListener listener(m_connection);
    ASSERT_TRUE(overheard.isListening() && listener.isListening());

    // The fixed id is enough here, as this test makes a single request.
    ASSERT_EQ(submit({QVariantMap {{"action", "list-items"}, {"requestId", "mine"}}}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return listener.hasFinish(); }));
    // Whatever the application sent before this round trip has reached the bystander after it.
    const QDBusMessage roundTrip
        = bystander.call(QDBusMessage::createMethodCall(CmdLineBridgeNames::service, CmdLineBridgeNames::objectPath,
                                                        "org.freedesktop.DBus.Introspectable", "Introspect"));
    ASSERT_EQ(roundTrip.type(), QDBusMessage::ReplyMessage);
    // The blocking call has read the bystander's messages, but signal handlers run from the event
    // loop. Without this step an overheard signal could still be queued and the check below would
    // pass wrongly.
    QCoreApplication::processEvents();

    // One response and one finish, which proves that signals were sent for the bystander to miss.
    EXPECT_EQ(listener.replies().size(), 2);
    EXPECT_EQ(overheard.replies(), QStringList());
    QDBusConnection::disconnectFromBus(bystanderName);
}

} // namespace
