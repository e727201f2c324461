#include "FakeQuillbin.h"
#include "QbRunner.h"
#include "support/PrivateSessionBus.h"

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>

namespace {

const char kNoAnswer[] = "Could not communicate with Quillbin, check Quillbin is running\n";

class BridgeTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start"; }

    PrivateSessionBus m_bus;
};

TEST_F(BridgeTest, ReportsAnAbsentApplicationAtTheAnswerCheck)
{
    const QbResult result = runQb({"list"}, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), kNoAnswer);
    EXPECT_EQ(result.exitCode, 69);
}

TEST_F(BridgeTest, TakesARefusedRequestForAnApplicationOutOfReach)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    application.refuseRequests();

    const QbResult result = runQb({"list"}, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), kNoAnswer);
    EXPECT_EQ(result.exitCode, 69);
}

TEST_F(BridgeTest, StopsWaitingWhenTheApplicationQuitsBeforeFinishing)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    application.quitAfterAcknowledging();

    const QbResult result = runQb({"run", "Upload", "clicked"}, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), "Quillbin quit before the command finished\n");
    EXPECT_EQ(result.exitCode, 69);
}

struct AnswerCase
{
    const char* name;
    QStringList responses;
    bool success;
    const char* standardOutput;
    int exitCode;
};

void PrintTo(const AnswerCase& answerCase, std::ostream* stream)
{
    *stream << answerCase.name;
}

class AnswerTest : public BridgeTest, public testing::WithParamInterface<AnswerCase>
{
};

TEST_P(AnswerTest, PrintsOnlyItsOwnRepliesAndExitsByTheOutcome)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    application.answerWith(GetParam().responses, GetParam().success);

    const QbResult result = runQb({"open"}, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), GetParam().standardOutput);
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Qb,
    AnswerTest,
    testing::Values(
        AnswerCase {"Success", {"Quillbin grid opened"}, true, "Quillbin grid opened\n", 0},
        AnswerCase {"NoResponse", {}, true, "", 0},
        AnswerCase {"MultiLineResponse",
                    {"\nAvailable Quillbin Actions:\n---------------------------\nUpload\nResize Images\n"},
                    true,
                    "\nAvailable Quillbin Actions:\n---------------------------\nUpload\nResize Images\n\n",
                    0},
        AnswerCase {
            "ErrorResponse", {"Error: Action 'Upload' not found"}, true, "Error: Action 'Upload' not found\n", 1},
        AnswerCase {"ErrorBeforeSuccess",
                    {"Error: The following files do not exist: /missing.txt", "Successfully added 1 file to Drop Bar"},
                    true,
                    "Error: The following files do not exist: /missing.txt\nSuccessfully added 1 file to Drop Bar\n",
                    1},
        AnswerCase {"FailedRun", {"https://example.com/upload/1"}, false, "https://example.com/upload/1\n", 1}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// On a bus that delivers a targeted signal only to a connection with a matching rule, qb still hears
// its replies: its rules are on the bus before the application can answer.
TEST_F(BridgeTest, HearsItsRepliesWhereTargetedSignalsNeedAMatchRule)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    application.answerWith({"Quillbin grid opened"}, true);
    application.deliverOnlyMatched();

    const QbResult result = runQb({"open"}, m_bus.address());
    EXPECT_EQ(application.withheldSignals(), 0);
    EXPECT_EQ(result.standardOutput.toStdString(), "Quillbin grid opened\n");
    EXPECT_EQ(result.exitCode, 0);
}

// sd-bus refuses to read a text that holds a Unicode noncharacter, though D-Bus allows one; such a
// reply is reported and fails the command rather than vanishing.
TEST_F(BridgeTest, ReportsAReplyItCannotRead)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    application.answerWith({"before", QString::fromUtf8("odd \xEF\xBF\xBE text"), "after"}, true);

    const QbResult result = runQb({"open"}, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), "before\nafter\n");
    EXPECT_EQ(result.standardError.toStdString(), "Error: A reply from Quillbin could not be read\n");
    EXPECT_EQ(result.exitCode, 1);
}

// An application that owns its name is waited for until it answers, however long other work keeps it.
TEST_F(BridgeTest, WaitsForABusyApplicationsAnswer)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    application.answerWith({"Quillbin grid opened"}, true);
    application.answerAfter(std::chrono::seconds(3));

    const QbResult result = runQb({"open"}, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), "Quillbin grid opened\n");
    EXPECT_EQ(result.exitCode, 0);
}

struct SilenceCase
{
    const char* name;
    void (FakeQuillbin::*behave)();
    const char* standardOutput;
};

void PrintTo(const SilenceCase& silenceCase, std::ostream* stream)
{
    *stream << silenceCase.name;
}

class SilenceTest : public BridgeTest, public testing::WithParamInterface<SilenceCase>
{
};

// A call never answered tells an application still on the bus (busy) from one that left it.
TEST_P(SilenceTest, TellsABusyApplicationFromAGoneOne)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    (application.*GetParam().behave)();

    // sd-bus takes its time limit for a reply from here; a short one keeps the test short.
    qputenv("SYSTEMD_BUS_TIMEOUT", "1");
    const QbResult result = runQb({"list"}, m_bus.address());
    qunsetenv("SYSTEMD_BUS_TIMEOUT");
    EXPECT_EQ(result.standardOutput.toStdString(), GetParam().standardOutput);
    EXPECT_EQ(result.exitCode, 69);
}

INSTANTIATE_TEST_SUITE_P(Qb,
                         SilenceTest,
                         testing::Values(SilenceCase {"Busy", &FakeQuillbin::neverAnswer, "Quillbin did not answer\n"},
                                         SilenceCase {"Gone", &FakeQuillbin::quitWithoutAnswering, kNoAnswer}),
                         [](const testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

} // namespace
