#include "GridContentFixture.h"
#include "grid/content/IconLayer.h"
#include "grid/controller/TrayItemFrameSource.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>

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

class TallGridTest : public GridContentFixture, public ::testing::WithParamInterface<TallGridCase>
{
protected:
    TallGridTest()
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

} // namespace
