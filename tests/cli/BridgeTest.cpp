#include "FakeQuillbin.h"
#include "QbRunner.h"
#include "support/SessionBusTest.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

const char kNoAnswer[] = "Could not communicate with Quillbin, check Quillbin is running\n";

// How a stand-in application on the bus behaves before qb asks it; none is started without one.
using Behaviour = std::function<void(FakeQuillbin&)>;

struct BridgeCase
{
    const char* name;
    Behaviour behave;
    QStringList arguments;
    // The bus's limit for a reply ($SYSTEMD_BUS_TIMEOUT), in seconds; 0 for the usual 25. A short one
    // keeps a case of silence short.
    int replyTimeoutSeconds;
    const char* standardOutput;
    const char* standardError;
    int exitCode;
};

void PrintTo(const BridgeCase& bridgeCase, std::ostream* stream)
{
    *stream << bridgeCase.name;
}

Behaviour answering(const QStringList& responses, bool success)
{
    return [responses, success](FakeQuillbin& application) {
        application.answerWith(responses, success);
    };
}

class BridgeTest : public SessionBusTest, public testing::WithParamInterface<BridgeCase>
{
};

// qb prints only its own request's replies, and exits by how the request ended, or by why it could not
// end: an application absent, refusing, gone or busy.
TEST_P(BridgeTest, PrintsItsRepliesAndExitsByTheOutcome)
{
    std::unique_ptr<FakeQuillbin> application;
    if (GetParam().behave) {
        application = std::make_unique<FakeQuillbin>(m_bus.address());
        ASSERT_TRUE(application->isServing());
        GetParam().behave(*application);
    }

    if (GetParam().replyTimeoutSeconds > 0)
        qputenv("SYSTEMD_BUS_TIMEOUT", QByteArray::number(GetParam().replyTimeoutSeconds));
    const QbResult result = runQb(GetParam().arguments, m_bus.address());
    qunsetenv("SYSTEMD_BUS_TIMEOUT");
    if (application) {
        EXPECT_EQ(application->withheldSignals(), 0);
    }
    EXPECT_EQ(result.standardOutput.toStdString(), GetParam().standardOutput);
    EXPECT_EQ(result.standardError.toStdString(), GetParam().standardError);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Qb,
    BridgeTest,
    testing::Values(
        BridgeCase {"Success", answering({"Quillbin grid opened"}, true), {"open"}, 0, "Quillbin grid opened\n", "", 0},
        BridgeCase {"NoResponse", answering({}, true), {"open"}, 0, "", "", 0},
        BridgeCase {
            "MultiLineResponse",
            answering({"\nAvailable Quillbin Actions:\n---------------------------\nUpload\nResize Images\n"}, true),
            {"open"},
            0,
            "\nAvailable Quillbin Actions:\n---------------------------\nUpload\nResize Images\n\n",
            "",
            0},
        BridgeCase {"ErrorResponse",
                    answering({"Error: Action 'Upload' not found"}, true),
                    {"open"},
                    0,
                    "Error: Action 'Upload' not found\n",
                    "",
                    1},
        BridgeCase {"ErrorBeforeSuccess",
                    answering({"Error: The following files do not exist: /missing.txt",
                               "Successfully added 1 file to Drop Bar"},
                              true),
                    {"open"},
                    0,
                    "Error: The following files do not exist: /missing.txt\nSuccessfully added 1 file to Drop Bar\n",
                    "",
                    1},
        BridgeCase {"FailedRun",
                    answering({"https://example.com/upload/1"}, false),
                    {"open"},
                    0,
                    "https://example.com/upload/1\n",
                    "",
                    1},
        // No application on the bus: told at the check for an answer.
        BridgeCase {"AbsentApplication", nullptr, {"list"}, 0, kNoAnswer, "", 69},
        // A refused request is taken for an application out of reach.
        BridgeCase {"RefusedRequest",
                    [](FakeQuillbin& application) { application.refuseRequests(); },
                    {"list"},
                    0,
                    kNoAnswer,
                    "",
                    69},
        // qb stops waiting when the application quits before finishing.
        BridgeCase {"QuitBeforeFinishing",
                    [](FakeQuillbin& application) { application.quitAfterAcknowledging(); },
                    {"run", "Upload", "clicked"},
                    0,
                    "Quillbin quit before the command finished\n",
                    "",
                    69},
        // On a bus that delivers a targeted signal only to a connection with a matching rule, qb still
        // hears its replies: its rules are on the bus before the application can answer.
        BridgeCase {"OnlyMatchedSignalsDelivered",
                    [](FakeQuillbin& application) {
                        application.answerWith({"Quillbin grid opened"}, true);
                        application.deliverOnlyMatched();
                    },
                    {"open"},
                    0,
                    "Quillbin grid opened\n",
                    "",
                    0},
        // qb refuses a text that holds a Unicode noncharacter, as the bus library it once used did, though
        // D-Bus allows one; such a reply is reported and fails the command rather than vanishing.
        BridgeCase {"UnreadableReply",
                    answering({"before", QString::fromUtf8("odd \xEF\xBF\xBE text"), "after"}, true),
                    {"open"},
                    0,
                    "before\nafter\n",
                    "Error: A reply from Quillbin could not be read\n",
                    1},
        // An application that owns its name is waited for until it answers, however long other work
        // keeps it.
        BridgeCase {"BusyApplicationAnswers",
                    [](FakeQuillbin& application) {
                        application.answerWith({"Quillbin grid opened"}, true);
                        application.answerAfter(std::chrono::seconds(3));
                    },
                    {"open"},
                    0,
                    "Quillbin grid opened\n",
                    "",
                    0},
        // A call never answered tells an application still on the bus (busy) from one that left it.
        BridgeCase {"BusyApplicationSilent",
                    [](FakeQuillbin& application) { application.neverAnswer(); },
                    {"list"},
                    1,
                    "Quillbin did not answer\n",
                    "",
                    69},
        BridgeCase {"GoneApplicationSilent",
                    [](FakeQuillbin& application) { application.quitWithoutAnswering(); },
                    {"list"},
                    1,
                    kNoAnswer,
                    "",
                    69}),
    [](const testing::TestParamInfo<BridgeCase>& info) { return std::string(info.param.name); });

} // namespace
