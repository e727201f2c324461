/*
 * Plays several launches in a row against stored settings and checks after each whether the
 * promotion is due and which count is stored. Launches share state only through UserDefaults, so
 * their order within a row matters.
 */
#include "shell/promotion/PromotionSchedule.h"

#include "platform/os/UserDefaults.h"
#include "support/TemporaryHome.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {

struct Launch
{
    bool due;
    // An invalid QVariant means that no count is stored at all.
    QVariant storedCount;
};

struct Schedule
{
    const char* name;
    QVariantMap stored;
    std::vector<Launch> launches;
};

class PromotionScheduleTest : public ::testing::TestWithParam<Schedule>
{
protected:
    TemporaryHome m_home;
};

TEST_P(PromotionScheduleTest, CountsEachLaunchAndOpensWhenDue)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (auto [key, value] : GetParam().stored.asKeyValueRange())
        ASSERT_TRUE(defaults.setValue(key, value));
    int number = 0;
    for (const Launch& launch : GetParam().launches) {
        SCOPED_TRACE(++number);
        // This call also stores the new count, so the count is read after it.
        EXPECT_EQ(PromotionSchedule::isDueOnLaunch(defaults), launch.due);
        EXPECT_EQ(defaults.value("Quillbin5PromotionLaunchCount"), launch.storedCount);
    }
}

// Fresh settings become due at the third launch, and the count stops at 4. A stored -7 counts as
// none, so the next launch stores 1.
INSTANTIATE_TEST_SUITE_P(
    Schedules,
    PromotionScheduleTest,
    ::testing::Values(
        Schedule {"FreshSettings",
                  {},
                  {{false, qint64(1)}, {false, qint64(2)}, {true, qint64(3)}, {true, qint64(4)}, {true, qint64(4)}}},
        Schedule {
            "DontShowAgain", {{"DontShowQuillbin5PromotionAgain", true}}, {{false, QVariant()}, {false, QVariant()}}},
        Schedule {
            "ShownOnDemandBefore", {{"HasShownQuillbin5Promotion", true}}, {{true, qint64(1)}, {true, qint64(2)}}},
        Schedule {"NegativeCount", {{"Quillbin5PromotionLaunchCount", qint64(-7)}}, {{false, qint64(1)}}}),
    [](const ::testing::TestParamInfo<Schedule>& info) { return info.param.name; });

} // namespace
