/*
 * Checks the arithmetic of the promotion icon's animation at fixed moments, without showing a
 * widget or waiting on a clock. A pulse between 0 and 1 sets the glow's scale and opacity. Elapsed
 * seconds set the place of a sweeping band, and that place sets how each sparkle looks.
 */
#include "shell/promotion/PromotionIconSparkles.h"
#include "shell/promotion/Quillbin5PromotionIcon.h"

#include <gtest/gtest.h>

namespace {

// The expected values are rounded to three decimals, up to 0.0005 off, so the tolerance must be
// wider than that.
constexpr double kTolerance = 0.001;

struct Frame
{
    const char* name;
    // Given apart from elapsed, not worked out from it: the "Still" row pairs 0.5 with 0.8
    // seconds, though pulse() reaches 0.5 at 1.2.
    double pulse;
    double elapsed;
    double glowScale;
    double glowOpacityDark;
    double glowOpacityLight;
    // The rows fit -88 + 32.5 * elapsed: 2.4 seconds give -88 + 78 = -10.
    double sweep;
    // Opacity of each of the nine sparkles.
    std::array<double, 9> opacities;
};

class PromotionIconTest : public ::testing::TestWithParam<Frame>
{
};

TEST_P(PromotionIconTest, GlowAndSparklesFollowTheClock)
{
    const Frame& frame = GetParam();
    EXPECT_NEAR(Quillbin5PromotionIcon::glowScale(frame.pulse), frame.glowScale, kTolerance);
    EXPECT_NEAR(Quillbin5PromotionIcon::glowOpacity(frame.pulse, true), frame.glowOpacityDark, kTolerance);
    EXPECT_NEAR(Quillbin5PromotionIcon::glowOpacity(frame.pulse, false), frame.glowOpacityLight, kTolerance);
    const double sweep = PromotionIconSparkles::sweep(frame.elapsed);
    EXPECT_NEAR(sweep, frame.sweep, kTolerance);
    for (size_t index = 0; index < 9; ++index) {
        SCOPED_TRACE(index);
        EXPECT_NEAR(PromotionIconSparkles::look(PromotionIconSparkles::glints()[index], sweep).opacity,
                    frame.opacities[index], kTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames,
    PromotionIconTest,
    ::testing::Values(
        Frame {"Start", 0, 0, 0.94, 0.45, 0.5, -88, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        Frame {"HalfPeriod", 1, 2.4, 1.06, 0.8, 0.85, -10, {0.471, 0.606, 0.471, 0.709, 0.572, 0.471, 0.015, 0, 0}},
        Frame {"Still", 0.5, 0.8, 1.0, 0.625, 0.675, -62, {0.207, 0.083, 0.207, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<Frame>& info) { return info.param.name; });

TEST(PromotionIconPulse, BreathesEvery4Point8Seconds)
{
    // Only the first element spells out std::pair, because the list's element type is deduced from
    // it.
    for (const auto& [elapsed, pulse] : {std::pair {0.0, 0.0}, {1.2, 0.5}, {2.4, 1.0}, {4.8, 0.0}})
        EXPECT_NEAR(Quillbin5PromotionIcon::pulse(elapsed), pulse, kTolerance) << elapsed;
}

TEST(PromotionIconSparkle, OnTheBandItIsFullAndTurnedFifty)
{
    // Glint 0 lies on x - y = -30; glint 7 (glass) on x - y = 49.
    const auto& glints = PromotionIconSparkles::glints();
    const PromotionIconSparkles::Look onBand = PromotionIconSparkles::look(glints[0], -30);
    EXPECT_NEAR(onBand.intensity, 1, kTolerance);
    EXPECT_NEAR(onBand.scaleX, 1, kTolerance);
    EXPECT_NEAR(onBand.opacity, 0.72, kTolerance);
    EXPECT_NEAR(onBand.rotation, 2, kTolerance);
    const PromotionIconSparkles::Look glass = PromotionIconSparkles::look(glints[7], 49);
    EXPECT_NEAR(glass.opacity, 0.6, kTolerance);
    EXPECT_NEAR(glass.scaleX, 1.12, kTolerance);
    EXPECT_NEAR(glass.scaleY, 0.7, kTolerance);
    EXPECT_NEAR(glass.rotation, 6, kTolerance);
    // Compared without tolerance: 50 away from its line the glint must be gone entirely, not just
    // faint.
    EXPECT_EQ(PromotionIconSparkles::look(glints[0], 20).opacity, 0);
}

} // namespace
