/*
 * Checks how long the grid's opening and closing animations last, and what the background layer
 * and window show along the way. The duration rule is tested as a plain function over a table of
 * cases. The other tests open and close a built grid through the controller, step the fixture's
 * clock and compare scale, opacity and the ended signals at chosen moments.
 */
#include "grid/controller/GridAnimation.h"

#include "GridControllerFixture.h"
#include "grid/layers/Layer.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"

#include <QSignalSpy>

namespace {

using namespace std::chrono_literals;

struct DurationCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    bool opening;
    bool shiftHeld;
    bool disableSlowAnimation;
    bool activatedViaServices;
    std::chrono::milliseconds expected;
};

class GridAnimationDurationTest : public ::testing::TestWithParam<DurationCase>
{
};

TEST_P(GridAnimationDurationTest, ShiftSlowsTheAnimationUnlessTheCallerOrAServicesRequestForbidsIt)
{
    const DurationCase& c = GetParam();
    EXPECT_EQ(GridAnimation::duration(c.opening, c.shiftHeld, c.disableSlowAnimation, c.activatedViaServices),
              c.expected);
}

// Shift stretches 200 ms to 1200 ms in both directions, and the disabling flag cancels that in
// both. A services request cancels it for closing only: with Shift held, opening still takes 1200
// ms and closing 200 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    GridAnimationDurationTest,
    ::testing::Values(DurationCase {"Opening", true, false, false, false, 200ms},
                      DurationCase {"OpeningWithShift", true, true, false, false, 1200ms},
                      DurationCase {"OpeningWithShiftSlowDisabled", true, true, true, false, 200ms},
                      DurationCase {"OpeningWithShiftForServices", true, true, false, true, 1200ms},
                      DurationCase {"Closing", false, false, false, false, 200ms},
                      DurationCase {"ClosingWithShift", false, true, false, false, 1200ms},
                      DurationCase {"ClosingWithShiftSlowDisabled", false, true, true, false, 200ms},
                      DurationCase {"ClosingWithShiftForServices", false, true, false, true, 200ms}),
    [](const auto& info) { return std::string(info.param.name); });

class GridAnimationTest : public GridControllerFixture
{
protected:
    // Every test here starts from a grid that is built but closed; advancing by zero runs what the
    // build left due at once.
    GridAnimationTest()
    {
        controller().prepareGrid();
        advance(0ms);
    }

    // Needs a drawn grid, since the controller has no background layer before that. Fetched at
    // each call rather than kept, so it follows a rebuild.
    Layer& background() { return *controller().gridBackground(); }
};

TEST_F(GridAnimationTest, OpeningGrowsAndFadesTheGridInOverItsDurationThenEnds)
{
    QSignalSpy opened(controller().gridAnimation(), &GridAnimation::openingEnded);
    controller().openGrid();
    EXPECT_TRUE(controller().gridWindow()->isVisible());
    EXPECT_NEAR(background().scale(), 0.11152, 1e-9);

    advance(100ms);
    EXPECT_GT(background().scale(), GridAnimation::kClosedScale);
    EXPECT_LT(background().scale(), GridAnimation::kOpenScale);
    EXPECT_GT(background().opacity(), 0);
    EXPECT_LT(background().opacity(), 1);
    // Halfway through the 200 ms the end must not have been signalled yet.
    EXPECT_EQ(opened.count(), 0);

    advance(100ms);
    EXPECT_DOUBLE_EQ(background().scale(), GridAnimation::kOpenScale);
    EXPECT_DOUBLE_EQ(background().opacity(), 1);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(GridAnimationTest, OpeningShowsItsFirstFrameAtOnceRatherThanAFrameOfNothing)
{
    controller().openGrid();

    // One frame, 16 ms, into 200 ms of ease-in-ease-out: 2 * 0.08 * 0.08.
    EXPECT_NEAR(background().opacity(), 0.0128, 1e-9);
    // The scale follows the same curve as the opacity: 0.1 + 0.9 * 0.0128 = 0.11152.
    EXPECT_NEAR(background().scale(), 0.11152, 1e-9);
    EXPECT_FALSE(background().isHidden());
}

TEST_F(GridAnimationTest, ClosingDuringAnOpeningShrinksFromWhereItStoodAndNeverEndsTheOpening)
{
    QSignalSpy opened(controller().gridAnimation(), &GridAnimation::openingEnded);
    QSignalSpy closed(controller().gridAnimation(), &GridAnimation::closingEnded);
    controller().openGrid();
    advance(100ms);
    const qreal halfway = background().scale();

    controller().closeGrid();
    // Checked before the clock moves: closing takes over at the scale the opening had reached,
    // without a jump.
    EXPECT_DOUBLE_EQ(background().scale(), halfway);
    // Closing from halfway still takes the full 200 ms, so the window is there at 190 ms and gone
    // at 200 ms.
    advance(190ms);
    EXPECT_TRUE(controller().gridWindow()->isVisible());
    advance(10ms);

    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_DOUBLE_EQ(background().scale(), GridAnimation::kClosedScale);
    EXPECT_DOUBLE_EQ(background().opacity(), 0);
    EXPECT_FALSE(controller().gridWindow()->isVisible());
    // Goes well past the moment the interrupted opening would have ended, to catch a late signal
    // from it.
    advance(1s);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(GridAnimationTest, WithoutAnimationTheGridShowsAtOnceAndEndsATenthOfASecondLater)
{
    // Set before the opening, which is the first to run under it.
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridAnimation::kAnimateGridKey, false));
    QSignalSpy opened(controller().gridAnimation(), &GridAnimation::openingEnded);
    QSignalSpy closed(controller().gridAnimation(), &GridAnimation::closingEnded);

    controller().openGrid();
    EXPECT_DOUBLE_EQ(background().scale(), GridAnimation::kOpenScale);
    EXPECT_DOUBLE_EQ(background().opacity(), 1);
    // The layer is at its final state already, but the end is signalled only at 100 ms: not at 90,
    // and once 10 ms later.
    advance(90ms);
    EXPECT_EQ(opened.count(), 0);
    advance(10ms);
    EXPECT_EQ(opened.count(), 1);

    controller().closeGrid();
    // The content disappears at once, while closingEnded is awaited for another 100 ms.
    EXPECT_TRUE(background().isHidden());
    advance(100ms);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(controller().gridWindow()->isVisible());
}

TEST_F(GridAnimationTest, ARebuildOfAnOpenGridKeepsItOpenAndInEditMode)
{
    controller().openGrid();
    // Lets the opening finish, so that the rebuild meets a grid at rest and in edit mode.
    advance(200ms);
    controller().enterGridEditMode();

    controller().prepareGrid();
    advance(200ms);

    EXPECT_TRUE(controller().isGridOpen());
    EXPECT_TRUE(controller().inGridEditMode());
    EXPECT_TRUE(controller().gridWindow()->isVisible());
    EXPECT_FALSE(controller().gridBackground()->isHidden());
}

} // namespace
