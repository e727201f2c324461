/*
 * Checks the two status lines of an open grid, its own and the drop bar's, and how they give way
 * to each other. Tests show and hide messages through the shared controller, then read the layers'
 * state and the toggle button, which is hidden while the grid's line is up. Time moves through the
 * fixture's advance, so the unrolling can be checked at exact moments. The controller is reset
 * around each test, before the grid is built.
 */
#include "grid/status/GridStatusMessageController.h"

#include "grid/content/GridLayout.h"
#include "grid/content/LayerButton.h"
#include "grid/controller/GridControllerFixture.h"
#include "grid/status/StatusMessageLayer.h"

#include <QSignalSpy>

namespace {

using namespace std::chrono_literals;

class GridStatusMessageTest : public GridControllerFixture
{
protected:
    GridStatusMessageTest()
    {
        GridStatusMessageController::resetShared();
        controller().prepareGrid();
        controller().openGrid();
        // Spent before any message is shown, so the times in the tests count from the message and
        // not from the opening of the grid.
        advance(300ms);
    }
    ~GridStatusMessageTest() override { GridStatusMessageController::resetShared(); }

    GridStatusMessageController& messages() { return GridStatusMessageController::sharedGridStatusMessageController(); }
    bool toggleHidden() { return controller().gridLayout()->toggleSpecialActionsButton()->isHidden(); }
};

TEST_F(GridStatusMessageTest, TheGridLineReplacesTheDropBarLineAndUnrollsFromAFifthOfASecond)
{
    messages().showDropBarStatusMessage("Hold Alt");
    ASSERT_TRUE(messages().isShowingDropBarStatusMessage());
    ASSERT_FALSE(messages().dropBarStatusMessageLayer()->isHidden());
    // The drop bar's line stands at full height at once, without unrolling, and leaves the toggle
    // button visible.
    EXPECT_EQ(messages().dropBarStatusMessageLayer()->contentsHeight(), 1.0);
    EXPECT_FALSE(toggleHidden());

    messages().showStatusMessage("Choose action for 3 items");

    EXPECT_FALSE(messages().isShowingDropBarStatusMessage());
    EXPECT_TRUE(messages().dropBarStatusMessage().isEmpty());
    EXPECT_TRUE(messages().dropBarStatusMessageLayer()->isHidden());
    EXPECT_TRUE(messages().isShowingStatusMessage());
    EXPECT_EQ(messages().statusMessage(), "Choose action for 3 items");
    StatusMessageLayer* label = messages().statusMessageLayer();
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), "Choose action for 3 items");
    EXPECT_TRUE(toggleHidden());
    // The line is shown straight away but with no height. It is still at 0 after 190 ms, partly
    // unrolled after 290 and complete by 490, which leaves room for a start at 200 ms.
    EXPECT_EQ(label->contentsHeight(), 0.0);
    advance(190ms);
    EXPECT_EQ(label->contentsHeight(), 0.0);
    advance(100ms);
    EXPECT_GT(label->contentsHeight(), 0.0);
    EXPECT_LT(label->contentsHeight(), 1.0);
    advance(200ms);
    EXPECT_EQ(label->contentsHeight(), 1.0);
}

TEST_F(GridStatusMessageTest, ADropBarLineWiderThanItsSectionLessMarginsLeavesTheGridLine)
{
    messages().showStatusMessage("Choose action for selected text");
    // 200 capital Ws are too wide for the section. The refused message must leave the grid's line
    // and its text as they were.
    const QString wide(200, QChar('W'));
    EXPECT_FALSE(messages().hasEnoughSpaceForDropBarMessage(wide));

    messages().showDropBarStatusMessage(wide);

    EXPECT_FALSE(messages().isShowingDropBarStatusMessage());
    EXPECT_TRUE(messages().dropBarStatusMessageLayer()->isHidden());
    EXPECT_TRUE(messages().isShowingStatusMessage());
    EXPECT_EQ(messages().statusMessage(), "Choose action for selected text");
    // A short text still fits while the grid's line is up, so it was the width that caused the
    // refusal.
    EXPECT_TRUE(messages().hasEnoughSpaceForDropBarMessage("Hold Alt"));
}

TEST_F(GridStatusMessageTest, HidingTheDropBarLineKeepsWhatTheGridLineHides)
{
    messages().showStatusMessage("Choose action for a.txt");
    // Created after the grid's line is shown, so it counts just the signals that follow. Hiding
    // the drop bar's line emits one even though none was showing.
    QSignalSpy changes(&messages(), &GridStatusMessageController::statusMessagesChanged);

    messages().hideDropBarStatusMessage();

    EXPECT_TRUE(messages().isShowingStatusMessage());
    EXPECT_TRUE(toggleHidden());
    EXPECT_EQ(changes.size(), 1);
    messages().hideStatusMessage();
    EXPECT_FALSE(toggleHidden());
    EXPECT_TRUE(messages().statusMessageLayer()->isHidden());
    EXPECT_TRUE(messages().statusMessage().isEmpty());
}

TEST_F(GridStatusMessageTest, ARebuildShowsTheSameMessageOnTheNewGridWithItsSlideIn)
{
    messages().showStatusMessage("Choose action for 3 items");
    advance(500ms);
    // A QPointer turns null if the rebuild deletes the old layer. The comparison below then
    // demands a layer that isn't null; if the old one still exists, it demands a different one.
    const QPointer<StatusMessageLayer> old = messages().statusMessageLayer();

    controller().prepareGrid();

    StatusMessageLayer* label = messages().statusMessageLayer();
    ASSERT_NE(label, old.data());
    EXPECT_EQ(label->text(), "Choose action for 3 items");
    EXPECT_FALSE(label->isHidden());
    // The old line was fully unrolled, yet the new one starts again from no height.
    EXPECT_EQ(label->contentsHeight(), 0.0);
    EXPECT_TRUE(toggleHidden());
    advance(500ms);
    EXPECT_EQ(label->contentsHeight(), 1.0);
    // The line stands over the grid layer's top edge, 30 points in from the left and 50 from the right.
    const auto* gridLayer = qobject_cast<Layer*>(label->parentObject());
    ASSERT_NE(gridLayer, nullptr);
    EXPECT_EQ(label->frame().left(), 30);
    EXPECT_EQ(label->frame().right(), gridLayer->size().width() - 50);
    EXPECT_EQ(label->frame().top(), -9);
}

TEST_F(GridStatusMessageTest, ShowingTheSameMessageAgainRestartsItsSlideIn)
{
    messages().showStatusMessage("Choose action for a.txt");
    advance(500ms);
    ASSERT_EQ(messages().statusMessageLayer()->contentsHeight(), 1.0);

    // The same text isn't skipped as unchanged: the height falls back to 0 and the initial delay
    // runs again, so 150 ms later it is still 0, and 500 ms after the call it is full.
    messages().showStatusMessage("Choose action for a.txt");

    EXPECT_EQ(messages().statusMessageLayer()->contentsHeight(), 0.0);
    advance(150ms);
    EXPECT_EQ(messages().statusMessageLayer()->contentsHeight(), 0.0);
    advance(350ms);
    EXPECT_EQ(messages().statusMessageLayer()->contentsHeight(), 1.0);
}

} // namespace
