#include "grid/content/ShownIconQueue.h"

#include "GridContentFixture.h"
#include "engine/icons/Icons.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/window/GridWindow.h"
#include "support/WaitFor.h"

#include <QGraphicsView>
#include <QWindow>

namespace {

using namespace std::chrono_literals;

class ShownIconQueueTest : public GridContentFixture
{
protected:
    // The icon cache of the test's home.
    ShownIconQueueTest() { Icons::resetShared(); }
    ~ShownIconQueueTest() override { Icons::resetShared(); }

    // The icons of the grid (its special items among them) whose picture is made at that side.
    int madeCount(int side)
    {
        int made = 0;
        for (const IconLayer* layer : controller().gridLayout()->editableActionLayers())
            made += layer->gridAction()->hasShownIcon(side) ? 1 : 0;
        return made;
    }
};

// An icon of 100 points leaves 9 percent at each side: its picture is 82 pixels wide on a screen of one
// pixel per point.
constexpr int kIconSize = 100;
constexpr int kPictureSide = 82;

// With no time to spare in a turn of the event loop, the grid on screen still makes one picture per
// turn: the first paint shows one icon and each following turn one more, until all are there.
TEST_F(ShownIconQueueTest, IconsLeftOutOfATurnArePaintedOnTheFollowingTurns)
{
    const ShownIconQueue::Replacement queue = ShownIconQueue::replaceShared(std::make_unique<ShownIconQueue>(0ns));
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage icon(512, 512, QImage::Format_ARGB32);
        icon.fill(colour);
        ASSERT_TRUE(Icons::sharedIcons().saveIcon(icon, addGridAction(colour.name(), "Copy Files")));
    }
    buildAndOpen(kIconSize);
    QGraphicsView* view = controller().gridWindow()->gridView();
    ASSERT_TRUE(waitFor([&] { return madeCount(kPictureSide) > 0; })) << "the grid was painted on screen";
    // "Add to Grid", the Drop Bar item and the three actions.
    ASSERT_EQ(controller().gridLayout()->editableActionLayers().size(), 5);

    for (int turn = 1; turn <= 5; ++turn) {
        SCOPED_TRACE(turn);
        // Paints within the same turn make nothing more.
        view->viewport()->repaint();
        EXPECT_EQ(madeCount(kPictureSide), turn);
        EXPECT_EQ(ShownIconQueue::shared().waiting(), 5 - turn);
        advance(0ms);
        if (turn < 5) {
            ASSERT_TRUE(waitFor([&] { return madeCount(kPictureSide) == turn + 1; }));
        }
    }
    view->viewport()->repaint();
    EXPECT_EQ(ShownIconQueue::shared().waiting(), 0);
}

} // namespace
