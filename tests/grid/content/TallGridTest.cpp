#include "GridContentFixture.h"
#include "grid/content/IconLayer.h"
#include "grid/controller/TrayItemFrameSource.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace std::chrono_literals;

namespace {

// A tray item at the middle of the top of the 800 x 800 offscreen screen, in the grid's geometry space.
class TopOfScreenItem : public TrayItemFrameSource
{
public:
    QRectF frameOnScreen() const override { return {389, 778, 22, 22}; }
    PanelEdge panelEdge() const override { return PanelEdge::Top; }
};

struct TallGridCase
{
    const char* name;
    int stacks;
    // The grid's own size, as its layout computes it, and the window that shows it, in Qt's space.
    QSizeF grid;
    QRect window;
};

// A grid controller under a tray item at the top of the screen.
class TallGridFixture : public GridContentFixture
{
protected:
    TallGridFixture()
    {
        m_controller.reset();
        m_controller = std::make_unique<GridController>(&m_services, std::make_unique<TopOfScreenItem>());
    }

    // Parked text stacks, as the settings hold them when the application starts.
    static bool parkStacks(int count)
    {
        QVariantList stacks;
        for (int index = 0; index < count; ++index) {
            const QString text = QStringLiteral("parked %1").arg(index);
            stacks.append(QVariantMap {{"title", text},
                                       {"items", QVariantList {QVariantMap {{"type", "text"}, {"string", text}}}},
                                       {"locked", false}});
        }
        return UserDefaults::standardUserDefaults().setValue("DropBars", stacks);
    }
};

class TallGridTest : public TallGridFixture, public ::testing::WithParamInterface<TallGridCase>
{
};

// A grid taller than the screen keeps its layout, but its window ends at the screen's bottom: the
// stacks in the rows it shows are drawn and take clicks.
TEST_P(TallGridTest, TheWindowShowsTheGridDownToTheScreensBottom)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    ASSERT_TRUE(parkStacks(GetParam().stacks));
    buildAndOpen();

    GridWindow* window = controller().gridWindow();
    EXPECT_EQ(controller().gridBackground()->size(), GetParam().grid);
    EXPECT_EQ(window->dragWindowFrame(), GetParam().window);
    EXPECT_EQ(window->geometry(), GetParam().window);

    // The first stack stands in the top row, under the toolbar.
    IconLayer* stack = iconLayer(GridAction::kDropBarId + 1);
    ASSERT_NE(stack, nullptr);
    const QPointF centre = stack->sceneBoundingRect().center();
    EXPECT_EQ(Layer::layerAt(window->scene(), centre), stack);
    const QPoint shownAt = window->gridView()->mapFromScene(centre);
    ASSERT_TRUE(window->gridView()->viewport()->rect().contains(shownAt));
    // A text stack's cards are pale paper on the panel.
    const QImage shown = window->gridView()->grab().toImage();
    EXPECT_GT(shown.pixelColor(shownAt).lightness(), 200) << shownAt.x() << "," << shownAt.y();
}

INSTANTIATE_TEST_SUITE_P(Stacks,
                         TallGridTest,
                         ::testing::Values(TallGridCase {"Three", 3, {450, 201}, {175, 10, 450, 201}},
                                           TallGridCase {"Thousand", 1000, {365, 5753}, {218, 0, 365, 800}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hung under a layer, it counts the paints of that layer's subtree.
class PaintProbe : public Layer
{
public:
    explicit PaintProbe(Layer* under)
        : Layer(under)
    {
        setFrame({0, 0, 8, 8});
    }
    int paints = 0;

protected:
    void paintLayer(QPainter*) override { ++paints; }
};

class TallGridDrawing : public TallGridFixture
{
protected:
    // The grid's icons shrink to their smallest and its window shows the first 13 rows of 10: "Add to
    // Grid", the Drop Bar and 128 stacks.
    static constexpr int kFirstBelow = 128;

    IconLayer* stack(int index) const { return iconLayer(GridAction::kDropBarId + 1 + index); }
    QImage shownNow() const { return m_controller->gridWindow()->gridView()->grab().toImage(); }
    // The grid closes and opens again, and stays at the opening's first frame.
    void reopenToFirstFrame()
    {
        controller().closeGrid();
        advance(500ms);
        controller().openGrid();
        ASSERT_LT(controller().gridBackground()->scale(), 0.2);
    }
    // The pixels of the view inside a rectangle of the background layer that are not wholly transparent.
    int drawnPixels(const QImage& shown, const QRectF& inBackground) const
    {
        const QGraphicsView* view = m_controller->gridWindow()->gridView();
        const QRectF inScene = m_controller->gridBackground()->mapRectToScene(inBackground);
        // Away from the edges, where the drawing around is smoothed into the rectangle.
        const QRect inView = view->mapFromScene(inScene).boundingRect().adjusted(2, 2, -2, -2) & shown.rect();
        int drawn = 0;
        for (int y = inView.top(); y <= inView.bottom(); ++y) {
            for (int x = inView.left(); x <= inView.right(); ++x)
                drawn += shown.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        }
        return drawn;
    }
};

// The opening grows the window the user will see: its first frames draw the panel down to where the
// window ends and the stacks in the rows it shows, and nothing of the grid below.
TEST_F(TallGridDrawing, TheOpeningsFramesDrawNothingBelowTheWindowsBottom)
{
    ASSERT_TRUE(parkStacks(1000));
    buildAndOpen();
    ASSERT_EQ(controller().gridWindow()->geometry().height(), 800);
    ASSERT_EQ(controller().gridBackground()->size(), QSizeF(365, 5753));
    PaintProbe* shownProbe = new PaintProbe(stack(0));
    PaintProbe* belowProbe = new PaintProbe(stack(999));
    PaintProbe* justBelowProbe = new PaintProbe(stack(kFirstBelow));
    PaintProbe* lastShownProbe = new PaintProbe(stack(kFirstBelow - 1));
    reopenToFirstFrame();

    const QImage shown = shownNow();
    EXPECT_GT(drawnPixels(shown, QRectF(0, 0, 365, 800)), 1000);
    EXPECT_EQ(drawnPixels(shown, QRectF(0, 800, 365, 4953)), 0);
    EXPECT_GT(shownProbe->paints, 0);
    EXPECT_EQ(belowProbe->paints, 0);
    EXPECT_EQ(justBelowProbe->paints, 0);
    EXPECT_GT(lastShownProbe->paints, 0);
    // Not hidden: the stacks below keep their place in the grid.
    EXPECT_TRUE(stack(999)->isVisible());
    EXPECT_TRUE(stack(999)->utilitiesLayer()->isVisible());
}

// The window grows down to the screen's bottom as the stacks' section expands: the rows it then shows
// are drawn, the ones below it are not.
TEST_F(TallGridDrawing, ExpandingTheStacksDrawsTheRowsTheWindowGrowsOver)
{
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kSpecialActionsHiddenKey, true));
    ASSERT_TRUE(parkStacks(1000));
    addGridAction(QStringLiteral("Beside the stacks"), QStringLiteral("Unknown"));
    buildAndOpen();
    ASSERT_EQ(controller().gridWindow()->dragWindowFrame().height(), 260);
    PaintProbe* firstRow = new PaintProbe(stack(0));
    PaintProbe* lastRowShown = new PaintProbe(stack(kFirstBelow - 1));
    PaintProbe* firstRowBelow = new PaintProbe(stack(kFirstBelow));

    controller().toggleSpecialActionsSection();
    advance(500ms);
    ASSERT_EQ(controller().gridWindow()->dragWindowFrame().height(), 800);
    // Shrunk as in an opening's first frame, without a new layout: what the expanding left is drawn.
    controller().gridBackground()->setScale(0.1);
    shownNow();
    EXPECT_GT(firstRow->paints, 0);
    EXPECT_GT(lastRowShown->paints, 0);
    EXPECT_EQ(firstRowBelow->paints, 0);
}

// Collapsing the stacks' section slides the category's icons up into the window: they are drawn from
// the start of their slide. Expanding it slides them down out of it: they are drawn until it ends.
TEST_F(TallGridDrawing, IconsSlidingInOrOutAreDrawnAllTheWay)
{
    ASSERT_TRUE(parkStacks(1000));
    const qint64 action = addGridAction(QStringLiteral("Below the stacks"), QStringLiteral("Unknown"));
    buildAndOpen();
    ASSERT_TRUE(iconLayer(action)->isOffscreen());

    controller().toggleSpecialActionsSection();
    advance(16ms);
    EXPECT_FALSE(iconLayer(action)->isOffscreen());
    advance(500ms);
    EXPECT_FALSE(iconLayer(action)->isOffscreen());

    controller().toggleSpecialActionsSection();
    advance(16ms);
    EXPECT_FALSE(iconLayer(action)->isOffscreen());
    advance(500ms);
    EXPECT_TRUE(iconLayer(action)->isOffscreen());
}

} // namespace
