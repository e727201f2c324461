#include "grid/content/ShownIconQueue.h"

#include "GridContentFixture.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/window/GridWindow.h"
#include "support/WaitFor.h"

#include <QGraphicsView>
#include <QPaintEvent>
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

    // Actions showing a picture of the application's own, which is made on the main thread.
    void addBundledIconActions(int count)
    {
        for (int index = 0; index < count; ++index) {
            const std::optional<qint64> id = GridDatabase::sharedGridDatabase().addAction(
                {
                    {"name", QStringLiteral("Action %1").arg(index)},
                    {"services_key", QString::number(index)},
                    {"type", "Copy Files"},
                    {"category_id", kActionsCategory},
                    {"position", 1000},
                    {"bundled_icon", "grid-add"},
                    {"using_default_icon", 0},
                },
                {});
            ASSERT_TRUE(id.has_value());
        }
    }
};

// The union of what a widget painted while it watched.
class PaintedRegion : public QObject
{
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// An icon of 100 points leaves 9 percent at each side: its picture is 82 pixels wide on a screen of one
// pixel per point.
constexpr int kQueuedIconSize = 100;
constexpr int kQueuedPictureSide = 82;

// With no time to spare in a turn of the event loop, the grid on screen still makes one picture per
// turn: the first paint shows one icon and each following turn one more, until all are there.
TEST_F(ShownIconQueueTest, IconsLeftOutOfATurnArePaintedOnTheFollowingTurns)
{
    const ShownIconQueue::Replacement queue = ShownIconQueue::replaceShared(std::make_unique<ShownIconQueue>(0ns));
    addBundledIconActions(3);
    buildAndOpen(kQueuedIconSize);
    QGraphicsView* view = controller().gridWindow()->gridView();
    ASSERT_TRUE(waitFor([&] { return madeCount(kQueuedPictureSide) > 0; })) << "the grid was painted on screen";
    // "Add to Grid", the Drop Bar item and the three actions.
    ASSERT_EQ(controller().gridLayout()->editableActionLayers().size(), 5);

    for (int turn = 1; turn <= 5; ++turn) {
        SCOPED_TRACE(turn);
        // Paints within the same turn make nothing more.
        view->viewport()->repaint();
        EXPECT_EQ(madeCount(kQueuedPictureSide), turn);
        EXPECT_EQ(ShownIconQueue::shared().waiting(), 5 - turn);
        advance(0ms);
        if (turn < 5) {
            ASSERT_TRUE(waitFor([&] { return madeCount(kQueuedPictureSide) == turn + 1; }));
        }
    }
    view->viewport()->repaint();
    EXPECT_EQ(ShownIconQueue::shared().waiting(), 0);
}

// A turn paints again only as many of the icons left out as the share before it made pictures for: the
// paint of every icon still waiting would cover the whole grid at every turn, which for a thousand
// icons holds the event loop far longer than the share. With one picture a turn, a turn's paint covers
// one icon, not the three left out.
TEST_F(ShownIconQueueTest, ATurnPaintsAgainOnlyAsManyIconsAsTheShareBeforeMade)
{
    const ShownIconQueue::Replacement queue = ShownIconQueue::replaceShared(std::make_unique<ShownIconQueue>(0ns));
    addBundledIconActions(3);
    buildAndOpen(kQueuedIconSize);
    QGraphicsView* view = controller().gridWindow()->gridView();
    ASSERT_TRUE(waitFor([&] { return madeCount(kQueuedPictureSide) == 1; })) << "the grid was painted on screen";
    ASSERT_EQ(ShownIconQueue::shared().waiting(), 4);

    // The first turn's paint also covers what the opening left to paint.
    advance(0ms);
    ASSERT_TRUE(waitFor([&] { return madeCount(kQueuedPictureSide) == 2; }));

    PaintedRegion region;
    view->viewport()->installEventFilter(&region);
    advance(0ms);
    ASSERT_TRUE(waitFor([&] { return madeCount(kQueuedPictureSide) == 3; }));
    view->viewport()->removeEventFilter(&region);

    int paintedIcons = 0;
    for (const IconLayer* layer : controller().gridLayout()->editableActionLayers())
        paintedIcons
            += region.painted.intersects(view->mapFromScene(layer->sceneBoundingRect()).boundingRect()) ? 1 : 0;
    EXPECT_EQ(paintedIcons, 1);
    EXPECT_EQ(ShownIconQueue::shared().waiting(), 2);
}

} // namespace
