/*
 * Feeds time-span texts to ReplyTimeLimit::parse and compares the result in whole microseconds. An
 * absent result is folded to -1, so a single number column can express both a limit and no limit.
 * Empty, zero, negative and unknown-unit texts expect 25 seconds: a text that gives no usable span
 * falls back to that default and does not lift the limit.
 */
#include "cli/bridge/ReplyTimeLimit.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct LimitCase
{
    const char* name;
    const char* text;
    // Microseconds; -1 for no limit.
    long long limit;
};

class ReplyTimeLimitTest : public testing::TestWithParam<LimitCase>
{
};

TEST_P(ReplyTimeLimitTest, ReadsTimeSpans)
{
    const std::optional<std::chrono::microseconds> limit = ReplyTimeLimit::parse(GetParam().text);
    EXPECT_EQ(limit ? limit->count() : -1, GetParam().limit);
}

// Components add up: "1min 30s" is 60000000 + 30000000 = 90000000. Of these texts, "infinity"
// alone expects no limit.
INSTANTIATE_TEST_SUITE_P(Spans,
                         ReplyTimeLimitTest,
                         testing::Values(LimitCase {"Empty", "", 25000000},
                                         LimitCase {"BareSeconds", "1", 1000000},
                                         LimitCase {"Milliseconds", "500ms", 500000},
                                         LimitCase {"Fraction", "1.5s", 1500000},
                                         LimitCase {"Components", "1min 30s", 90000000},
                                         LimitCase {"SpaceBeforeUnit", "2 min", 120000000},
                                         LimitCase {"Microseconds", "250us", 250},
                                         LimitCase {"Hours", "1h", 3600000000},
                                         LimitCase {"Infinity", "infinity", -1},
                                         LimitCase {"Zero", "0", 25000000},
                                         LimitCase {"UnknownUnit", "5x", 25000000},
                                         LimitCase {"Negative", "-5", 25000000}),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace
