/*
 * Drives the pacer on a virtual clock with a counter as its frame, and checks when the draw
 * callback runs and which value it then sees.
 */
#include "grid/tray/StatusItemFramePacer.h"

#include "support/ManualScheduler.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(StatusItemFramePacerTest, ShowsAtMostTwelveFramesASecondAndAlwaysTheLatest)
{
    ManualScheduler clock;
    int frame = 0;
    std::vector<std::pair<std::chrono::milliseconds, int>> shown;
    StatusItemFramePacer pacer([&] { shown.emplace_back(clock.now(), frame); });

    // A second of the animation's ticks, every 20 ms.
    for (frame = 1; frame <= 50; ++frame) {
        pacer.frameChanged();
        clock.advance(20ms);
    }
    // The loop ends with the counter at 51. The callback reads it by reference, so a draw still
    // pending would otherwise record 51.
    --frame;
    clock.advance(1s);

    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), std::make_pair(0ms, 1));
    EXPECT_EQ(shown.back().second, 50);
    // One draw at 0 ms plus twelve in the second after it.
    EXPECT_LE(shown.size(), 13u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i].first - shown[i - 1].first, StatusItemFramePacer::kMinimumInterval);

    // After a quiet moment a change shows at once again.
    const std::size_t before = shown.size();
    pacer.frameChanged();
    EXPECT_EQ(shown.size(), before + 1);
}

} // namespace
