#include "GridContentFixture.h"
#include "grid/content/GridDivider.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/LayerButton.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"

#include <QJsonObject>

namespace {

using namespace std::chrono_literals;

class TopRowFoldTest : public GridContentFixture
{
protected:
    // Every visible layer's name with its frame, for comparing one grid's scene with another's.
    QMap<QString, QRectF> visibleFrames() const
    {
        QMap<QString, QRectF> frames;
        const QMap<QString, QJsonObject> layers = sceneLayers();
        for (auto it = layers.cbegin(); it != layers.cend(); ++it) {
            if (it.value().value("visible").toBool())
                frames.insert(it.key(), frameOf(it.value()));
        }
        return frames;
    }
};

// Collapsing and expanding moves the layers of the grid that is shown, window and all, to where a
// build in that state puts them, without building it again; the icons slide there while the window
// resizes.
TEST_F(TopRowFoldTest, CollapsingAndExpandingSlideTheGridToWhereABuildPutsIt)
{
    for (int index = 0; index < 5; ++index)
        addGridAction(QStringLiteral("Action %1").arg(index), "Copy Files");
    const qint64 folder = addGridAction("Folder", "Move Files", kFoldersCategory);
    addStacks(2);
    buildAndOpen();

    for (const bool collapse : {true, false}) {
        SCOPED_TRACE(collapse ? "collapse" : "expand");
        const GridLayout* layout = controller().gridLayout();
        IconLayer* icon = iconLayer(folder);
        const QRectF before = icon->frame();
        layout->toggleSpecialActionsButton()->performAction();
        EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(GridController::kSpecialActionsHiddenKey), collapse);
        // A collapse hides the section at once; an expansion shows it once the icons below made room.
        EXPECT_FALSE(iconLayer(GridAction::kDropBarId)->isVisible());
        advance(70ms);
        const QRectF midway = icon->frame();
        EXPECT_NE(midway, before);
        EXPECT_NE(midway, icon->targetFrame());
        advance(500ms);

        // Nothing was rebuilt: the same layout and icons, now where a build would put them.
        EXPECT_EQ(controller().gridLayout(), layout);
        EXPECT_EQ(iconLayer(folder), icon);
        EXPECT_EQ(layout->gridDividers().constFirst()->hideLine(), collapse);
        const QMap<QString, QRectF> slid = visibleFrames();
        const QRect window = controller().gridWindow()->dragWindowFrame();
        EXPECT_EQ(iconLayer(GridAction::kDropBarId)->isVisible(), !collapse);
        EXPECT_EQ(iconLayer(GridAction::kDropBarId)->opacity(), 1.0);
        buildAndOpen();
        EXPECT_EQ(slid, visibleFrames());
        EXPECT_EQ(window, controller().gridWindow()->dragWindowFrame());
    }
}

// A collapse before the expansion's icons have grown in keeps them hidden.
TEST_F(TopRowFoldTest, CollapsingAgainBeforeTheExpansionEndsKeepsTheSectionHidden)
{
    addGridAction("Action", "Copy Files");
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kSpecialActionsHiddenKey, true));
    buildAndOpen();
    GridLayout* layout = controller().gridLayout();

    layout->toggleSpecialActionsSection();
    advance(20ms);
    layout->toggleSpecialActionsSection();
    advance(500ms);

    EXPECT_TRUE(controller().specialActionsSectionHidden());
    for (Layer* layer : layout->specialActionLayers())
        EXPECT_FALSE(layer->isVisible()) << layer->name().toStdString();
}

} // namespace
