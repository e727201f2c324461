#include "GridContentFixture.h"
#include "grid/content/BadgeLayer.h"
#include "grid/content/DropBarTextLayer.h"
#include "grid/content/IconLayer.h"
#include "grid/content/LayerButton.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/TrayItemFrameSource.h"
#include "grid/layers/TextLayer.h"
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

    // Parked text stacks, as the settings hold them when the application starts; each its own text,
    // or all the same.
    static bool parkStacks(int count, bool sameText = false)
    {
        QVariantList stacks;
        for (int index = 0; index < count; ++index) {
            const QString text = sameText ? QStringLiteral("parked") : QStringLiteral("parked %1").arg(index);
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
    // The name label and text cards an icon has, without asking for them (which makes them).
    static TextLayer* madeLabel(IconLayer* icon)
    {
        return qobject_cast<TextLayer*>(icon->utilitiesLayer()->childLayerNamed(UtilitiesLayer::kLabelName));
    }
    static DropBarTextLayer* madeCards(IconLayer* icon)
    {
        for (QGraphicsItem* child : icon->childItems()) {
            if (auto* cards = qobject_cast<DropBarTextLayer*>(child->toGraphicsObject()))
                return cards;
        }
        return nullptr;
    }
    // A text stack's label and cards, whenever made, are those the first stack was built with.
    void expectLikeTheFirstStacks(IconLayer* late, IconLayer* first, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        TextLayer* label = madeLabel(late);
        const TextLayer* built = madeLabel(first);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(label->text(), name);
        EXPECT_EQ(label->frame(), QRectF(-4, 6, 24, 40));
        EXPECT_EQ(label->frame(), built->frame());
        EXPECT_EQ(label->font(), built->font());
        EXPECT_EQ(label->color(), built->color());
        EXPECT_EQ(label->plateColor(), built->plateColor());
        EXPECT_TRUE(label->wraps());
        EXPECT_FALSE(label->isOffscreen());
        EXPECT_EQ(label->hitOwner(), late);
        DropBarTextLayer* cards = madeCards(late);
        ASSERT_NE(cards, nullptr);
        EXPECT_EQ(cards->frame(), QRectF(0, 0, 16, 36));
        EXPECT_EQ(cards->iconSize(), 16);
        EXPECT_EQ(cards->gridAction(), late->gridAction());
        EXPECT_EQ(cards->hitOwner(), late);
        EXPECT_FALSE(cards->isOffscreen());
        // A hit on the name or the cards is a hit on the stack.
        const QGraphicsScene* scene = controller().gridWindow()->scene();
        EXPECT_EQ(Layer::layerAt(scene, label->sceneBoundingRect().center()), late);
        EXPECT_EQ(Layer::layerAt(scene, cards->sceneBoundingRect().center()), late);
    }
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

// The stacks below the window go without their name and cards, which would cost memory and the
// opening's time for nothing shown; the ones it shows have them.
TEST_F(TallGridDrawing, TheIconsBelowTheWindowHaveNoLabelOrCards)
{
    ASSERT_TRUE(parkStacks(1000));
    buildAndOpen();

    expectLikeTheFirstStacks(stack(kFirstBelow - 1), stack(0), QStringLiteral("parked 127"));
    for (int below : {kFirstBelow, 999}) {
        SCOPED_TRACE(below);
        ASSERT_TRUE(stack(below)->isOffscreen());
        EXPECT_EQ(madeLabel(stack(below)), nullptr);
        EXPECT_EQ(madeCards(stack(below)), nullptr);
    }
    // The layout still knows which names take two lines.
    EXPECT_EQ(controller().gridBackground()->size(), QSizeF(365, 5753));
}

// A collapsed section's stacks go without their name and cards; as it expands, the rows the window
// grows over get them, as they would have had them from the start.
TEST_F(TallGridDrawing, TheRowsTheWindowGrowsOverGetTheirLabelsAndCards)
{
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kSpecialActionsHiddenKey, true));
    ASSERT_TRUE(parkStacks(1000));
    addGridAction(QStringLiteral("Beside the stacks"), QStringLiteral("Unknown"));
    buildAndOpen();
    ASSERT_EQ(madeLabel(stack(kFirstBelow - 1)), nullptr);

    controller().toggleSpecialActionsSection();
    advance(500ms);
    ASSERT_EQ(controller().gridWindow()->dragWindowFrame().height(), 800);
    expectLikeTheFirstStacks(stack(kFirstBelow - 1), stack(0), QStringLiteral("parked 127"));
    EXPECT_EQ(madeLabel(stack(kFirstBelow)), nullptr);
    EXPECT_EQ(madeCards(stack(kFirstBelow)), nullptr);
}

// Icons that slide into the window in edit mode get their name in place from the slide's first frame,
// under the badges, key label and delete button they already had, and dimmed with a missing source.
TEST_F(TallGridDrawing, IconsSlidingInInEditModeGetTheirLabelUnderTheirBadges)
{
    ASSERT_TRUE(parkStacks(1000));
    const qint64 copy = addGridAction(QStringLiteral("Copy below"), QStringLiteral("Copy Files"));
    const qint64 missing = addGridAction(QStringLiteral("Missing below"), QStringLiteral("Unknown"));
    buildAndOpen();
    controller().enterGridEditMode();
    advance(50ms);
    for (qint64 id : {copy, missing}) {
        ASSERT_TRUE(iconLayer(id)->isOffscreen());
        ASSERT_EQ(madeLabel(iconLayer(id)), nullptr);
    }

    controller().toggleSpecialActionsSection();
    advance(16ms);
    for (qint64 id : {copy, missing}) {
        IconLayer* icon = iconLayer(id);
        SCOPED_TRACE(icon->gridAction()->name().toStdString());
        TextLayer* label = madeLabel(icon);
        ASSERT_NE(label, nullptr);
        // Centred under the icon, which is still growing, and not sliding from nowhere on its own.
        UtilitiesLayer* utilities = icon->utilitiesLayer();
        EXPECT_EQ(label->frame(), label->targetFrame());
        EXPECT_EQ(label->frame().width(), utilities->size().width() + 8);
        EXPECT_EQ(label->frame().center().x(), utilities->size().width() / 2);
        EXPECT_EQ(label->plateColor(), QColor(Qt::transparent));
        ASSERT_NE(utilities->deleteButton(), nullptr);
        EXPECT_TRUE(utilities->deleteButton()->isVisible());
        EXPECT_EQ(utilities->childItems().constFirst(), label);
    }
    ASSERT_NE(iconLayer(copy)->utilitiesLayer()->badge(BadgeGeometry::Badge::Plus), nullptr);
    ASSERT_NE(iconLayer(copy)->utilitiesLayer()->servicesKeyLabel(), nullptr);
    EXPECT_TRUE(iconLayer(copy)->isJiggling());
    ASSERT_NE(iconLayer(missing)->utilitiesLayer()->badge(BadgeGeometry::Badge::QuestionMark), nullptr);
    EXPECT_EQ(iconLayer(missing)->opacity(), 0.2);

    advance(500ms);
    for (qint64 id : {copy, missing}) {
        IconLayer* icon = iconLayer(id);
        TextLayer* label = madeLabel(icon);
        EXPECT_EQ(label->frame(), QRectF(-4, 54, 72, 40));
        // Clear of the key label and the delete button, at the name's middle.
        const QPointF name = label->mapToScene(QPointF(36, 20));
        EXPECT_EQ(Layer::layerAt(controller().gridWindow()->scene(), name), icon);
    }
}

// A stack below the window, dragged (by the pinned grid's reorder, say) or previewed, pictures its
// name and cards as one the window shows does.
TEST_F(TallGridDrawing, AStackBelowTheWindowIsDraggedWithItsNameAndCards)
{
    ASSERT_TRUE(parkStacks(1000, true));
    buildAndOpen();
    ASSERT_TRUE(stack(999)->isOffscreen());

    const QImage below = stack(999)->dragImageWithHighlight(true, false);
    const QImage shown = stack(0)->dragImageWithHighlight(true, false);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(below, shown);
    // Drawn into the picture, they stay undrawn in the grid.
    ASSERT_NE(madeLabel(stack(999)), nullptr);
    EXPECT_TRUE(madeLabel(stack(999))->isOffscreen());
    ASSERT_NE(madeCards(stack(999)), nullptr);
    EXPECT_TRUE(madeCards(stack(999))->isOffscreen());
}

} // namespace
