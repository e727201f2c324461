/*
 * Drives a progress bar by a hand-advanced clock and checks its fill width and crawl. The bar
 * starts striped, at full width and deaf to values; once made determinate, it turns a value from 0
 * to 100 into a share of its inner width. Rises take time on the clock, while falls, frame changes
 * and the return to stripes show at once, so a missing settle before a check is deliberate.
 */
#include "grid/content/ProgressBarLayer.h"

#include "grid/layers/ManualAnimationClock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A row 370 points wide (the narrowest grid) holds a bar 285 points wide: 283 inside its frame.
constexpr qreal kBarWidth = 285;
// The frame takes one point on each side, which leaves 283.
constexpr qreal kInnerWidth = kBarWidth - 2;

class ProgressBarLayerTest : public ::testing::Test
{
protected:
    ProgressBarLayerTest() { m_bar.setFrame(QRectF(50, 38, kBarWidth, ProgressBarLayer::kHeight)); }

    // Lets every width animation end; the crawl goes on.
    void settle() { m_clock.advance(300ms); }

    // Declared before the bar, so it is built first and destroyed last and exists for the bar's
    // whole life.
    ManualAnimationClock m_clock;
    ProgressBarLayer m_bar;
};

TEST_F(ProgressBarLayerTest, ANewBarIsStripedAndCrawlsAcrossItsWholeWidth)
{
    EXPECT_TRUE(m_bar.indeterminate());
    EXPECT_TRUE(m_bar.isCrawling());
    EXPECT_EQ(m_bar.progressAmount(), 0);
    EXPECT_EQ(m_bar.innerFrameWidth(), kInnerWidth);
    m_clock.advance(1s);
    EXPECT_TRUE(m_bar.isCrawling()) << "the crawl repeats without end";

    m_bar.setDoubleValue(60);
    settle();
    EXPECT_EQ(m_bar.progressAmount(), 0) << "a striped bar ignores values";
    EXPECT_EQ(m_bar.innerFrameWidth(), kInnerWidth);
}

struct WidthCase
{
    const char* name;
    double value;
    qreal innerWidth;
};

class ProgressBarWidthTest : public ProgressBarLayerTest, public ::testing::WithParamInterface<WidthCase>
{
};

// The value is kept as given while the fill is capped: 150 still reads back as 150 but fills 283
// points, no more than 100 does.
TEST_P(ProgressBarWidthTest, TheFillIsTheValuesShareOfTheInnerWidth)
{
    m_bar.setIndeterminate(false);
    EXPECT_FALSE(m_bar.indeterminate());
    EXPECT_EQ(m_bar.innerFrameWidth(), 0) << "a bar turned determinate starts empty";
    EXPECT_FALSE(m_bar.isCrawling()) << "a plain fill has nothing to crawl";
    m_bar.setDoubleValue(GetParam().value);
    settle();
    EXPECT_DOUBLE_EQ(m_bar.innerFrameWidth(), GetParam().innerWidth);
    EXPECT_EQ(m_bar.progressAmount(), GetParam().value);

    // The frame grows by 100 points, and so does the inside, from 283 to 383. At 37 the fill goes
    // from 104.71 to 141.71 points, with no time advanced.
    m_bar.setFrame(QRectF(50, 38, kBarWidth + 100, ProgressBarLayer::kHeight));
    EXPECT_DOUBLE_EQ(m_bar.innerFrameWidth(), GetParam().innerWidth * (kInnerWidth + 100) / kInnerWidth)
        << "a wider bar keeps the value's share at once";
}

INSTANTIATE_TEST_SUITE_P(Values,
                         ProgressBarWidthTest,
                         ::testing::Values(WidthCase {"Empty", 0, 0},
                                           WidthCase {"Part", 37, 37 * kInnerWidth / 100},
                                           WidthCase {"Full", 100, kInnerWidth},
                                           WidthCase {"BeyondFull", 150, kInnerWidth}),
                         [](const auto& info) { return std::string(info.param.name); });

// Values 20 and 80 stand for fills of 56.6 and 226.4 points, so a width strictly between them can
// only be seen during the animation.
TEST_F(ProgressBarLayerTest, ARisingValueAnimatesAndAFallingOneJumps)
{
    m_bar.setIndeterminate(false);
    m_bar.setDoubleValue(20);
    settle();
    const qreal low = 20 * kInnerWidth / 100;
    const qreal high = 80 * kInnerWidth / 100;
    ASSERT_DOUBLE_EQ(m_bar.innerFrameWidth(), low);

    m_bar.setDoubleValue(80);
    EXPECT_DOUBLE_EQ(m_bar.innerFrameWidth(), low) << "the fill grows from where it stood";
    m_clock.advance(125ms);
    EXPECT_GT(m_bar.innerFrameWidth(), low);
    EXPECT_LT(m_bar.innerFrameWidth(), high);
    settle();
    EXPECT_DOUBLE_EQ(m_bar.innerFrameWidth(), high);

    m_bar.setDoubleValue(20);
    EXPECT_DOUBLE_EQ(m_bar.innerFrameWidth(), low) << "a falling value jumps";
    m_bar.setDoubleValue(80);
    // Stops partway through the rise, so the fall meets a running animation. The check repeated
    // after settling shows that the old rise does not carry on and pull the fill away from 28.3.
    m_clock.advance(100ms);
    m_bar.setDoubleValue(10);
    EXPECT_DOUBLE_EQ(m_bar.innerFrameWidth(), 10 * kInnerWidth / 100) << "a fall ends a running rise at once";
    settle();
    EXPECT_DOUBLE_EQ(m_bar.innerFrameWidth(), 10 * kInnerWidth / 100);
}

// The fill stands at 113.2 points before the switch, so the full width afterwards cannot be left
// over from the bar's first state.
TEST_F(ProgressBarLayerTest, StripesComeBackAcrossTheWholeWidth)
{
    m_bar.setIndeterminate(false);
    m_bar.setDoubleValue(40);
    settle();
    m_bar.setIndeterminate(true);
    EXPECT_TRUE(m_bar.indeterminate());
    EXPECT_EQ(m_bar.innerFrameWidth(), kInnerWidth);
    EXPECT_TRUE(m_bar.isCrawling());
}

} // namespace
