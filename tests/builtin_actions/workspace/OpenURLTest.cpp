/*
 * Tests how the value of an Open URL action becomes the target to open, first as a table of values
 * passed to targetForValue, then as whole clicks judged by the arguments recorded for gio. A value
 * that makes no target must end the run as failed, with the reason in both the notification and
 * the response, and without starting gio.
 */
#include "builtin_actions/workspace/OpenURL.h"

#include "../support/BuiltInRunFixture.h"

#include <gtest/gtest.h>

namespace {

struct TargetCase
{
    const char* name;
    const char* value;
    const char* target; // nullptr: nothing opens
};

const TargetCase kTargets[] = {
    {"BareHostGetsHttps", "example.com/x", "https://example.com/x"},
    {"SchemeInCapitalsIsTakenForAHost", "HTTPS://x.org", "https://HTTPS://x.org"},
    {"FileUrlOpensItsPathUndecoded", "file:///tmp/d", "/tmp/d"},
    {"AbsolutePathOpensThatItem", "/tmp/a.txt", "/tmp/a.txt"},
    {"WebAddressAsItStands", "http://example.com/a?b=c", "http://example.com/a?b=c"},
    {"PercentEscapesInAFileUrlStay", "file:///tmp/a%20b", "/tmp/a%20b"},
    {"InvalidWebAddressOpensNothing", "https://[not-a-host", nullptr},
    {"InvalidHostNameOpensNothing", "exa[mple.com", nullptr},
};

class OpenURLTargetTest : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(OpenURLTargetTest, TheFirstRuleThatFitsMakesTheTarget)
{
    const TargetCase& test = GetParam();
    const std::optional<QString> target = OpenURL::targetForValue(QString::fromUtf8(test.value));
    // value_or keeps a missing target from being dereferenced and makes the failure readable. In
    // the other branch the message is evaluated only when the check fails, and then there is a
    // target to print.
    if (test.target)
        EXPECT_EQ(target.value_or("<none>"), QString::fromUtf8(test.target));
    else
        EXPECT_FALSE(target) << target->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, OpenURLTargetTest, ::testing::ValuesIn(kTargets), [](const auto& info) {
    return std::string(info.param.name);
});

class OpenURLTest : public BuiltInRunFixture
{
};

TEST_F(OpenURLTest, AClickHandsEachKindOfValueToTheDesktopsOpenerBeforeItEnds)
{
    const QStringList values {"example.com/x", "HTTPS://x.org", "file:///tmp/d", "/tmp/a.txt"};
    for (const QString& value : values) {
        const auto reply = click(dispatch.storedGridAction("Open URL", {{"url", value}}));
        // Each run ends before the next click, so gio's arguments are recorded in the order of the
        // values.
        ASSERT_TRUE(waitForFinish(*reply));
        EXPECT_EQ(reply->finishes, QList<bool> {true});
    }
    EXPECT_EQ(
        desktop.recordedArguments("gio"),
        QStringList({"open|https://example.com/x", "open|https://HTTPS://x.org", "open|/tmp/d", "open|/tmp/a.txt"}));
    // Each click closes the grid once, which makes four closings for the four values.
    EXPECT_EQ(dispatch.hooks.gridCloses, int(values.size()));
    EXPECT_TRUE(sentNotifications().isEmpty());
}

TEST_F(OpenURLTest, AValueThatMakesNoAddressFailsSayingSo)
{
    const auto reply = click(dispatch.storedGridAction("Open URL", {{"url", "https://[not-a-host"}}));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {false});
    const QString reason = "Could not open \"https://[not-a-host\": it is not a web address or a path.";
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    // The list is compared whole, so a second notification would fail the test too.
    EXPECT_EQ(sentNotifications(), QStringList {"Open URL Failed|" + reason});
    EXPECT_EQ(reply->responses, QStringList {"Error: " + reason});
    EXPECT_TRUE(desktop.recordedArguments("gio").isEmpty());
}

} // namespace
