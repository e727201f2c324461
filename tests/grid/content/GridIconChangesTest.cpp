#include "GridContentFixture.h"
#include "engine/database/GridDatabase.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/LayerButton.h"
#include "grid/content/PoofLayer.h"
#include "grid/content/ServicesKeyLabel.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"

#include <QGraphicsScene>
#include <QMimeData>
#include <QUrl>

namespace {

using namespace std::chrono_literals;

using GridIconChangesTest = GridContentFixture;

// Edit mode: each wobbling icon tilts by about 1.5 degrees and shakes by half a point, its badges
// with it, and neighbours shake in opposite directions.
TEST_F(GridIconChangesTest, AWobblingIconTiltsAndShakesWithItsBadgesAndOppositeToItsNeighbour)
{
    const qint64 first = addGridAction("First", "Copy Files");
    const qint64 second = addGridAction("Second", "Copy Files");
    buildAndOpen();
    controller().enterGridEditMode();
    advance(30ms);

    QList<qreal> shakes;
    for (const qint64 id : {first, second}) {
        IconLayer* icon = iconLayer(id);
        ASSERT_TRUE(icon && icon->isJiggling());
        EXPECT_LE(std::abs(icon->rotation()), 1.575);
        const QPointF shake(icon->transform().dx(), icon->transform().dy());
        EXPECT_GT(std::abs(shake.x()), 0.0);
        EXPECT_LE(std::abs(shake.x()), 0.5);
        EXPECT_DOUBLE_EQ(shake.x(), -shake.y());
        EXPECT_EQ(icon->utilitiesLayer()->rotation(), icon->rotation());
        EXPECT_EQ(icon->utilitiesLayer()->transform(), icon->transform());
        shakes.append(shake.x());
    }
    EXPECT_LT(shakes.at(0) * shakes.at(1), 0);

    // It keeps going until edit mode ends, and the icon is back at rest then.
    advance(1s);
    EXPECT_TRUE(iconLayer(first)->isJiggling());
    controller().exitGridEditMode();
    advance(30ms);
    EXPECT_EQ(iconLayer(first)->rotation(), 0);
    EXPECT_TRUE(iconLayer(first)->transform().isIdentity());
    EXPECT_TRUE(iconLayer(first)->utilitiesLayer()->transform().isIdentity());
}

// A removed icon disappears in a puff of smoke as large as the icon, centred just below its middle;
// the puff outlives the rebuild that follows the removal and then goes.
TEST_F(GridIconChangesTest, ARemovedIconPuffsAwayWhereItStood)
{
    const qint64 removed = addGridAction("Removed", "Copy Files");
    buildAndOpen();
    controller().enterGridEditMode();
    IconLayer* icon = iconLayer(removed);
    // Where the icon stands, whatever its wobble.
    const QRectF iconInScene = icon->parentItem()->mapRectToScene(icon->frame());
    icon->utilitiesLayer()->deleteButton()->performAction();
    advance(20ms);

    const QJsonObject poof = sceneLayer(PoofLayer::kLayerName);
    ASSERT_FALSE(poof.isEmpty());
    EXPECT_TRUE(poof.value("visible").toBool());
    EXPECT_EQ(frameOf(poof), iconInScene.translated(0, 2));
    EXPECT_FALSE(icon->isVisible());

    advance(400ms);
    EXPECT_TRUE(controller().lastLoadedActionIds().contains(removed)) << "removed before half a second";
    advance(300ms);
    EXPECT_FALSE(sceneLayer(PoofLayer::kLayerName).value("visible").toBool());
    EXPECT_FALSE(GridDatabase::sharedGridDatabase().getGridActionWithId(removed));
}

// Positions are stored in the order the grid shows, as a reorder leaves it.
TEST_F(GridIconChangesTest, SavedPositionsFollowTheOrderTheGridShows)
{
    const qint64 a = addGridAction("A", "Copy Files");
    const qint64 b = addGridAction("B", "Copy Files");
    const qint64 c = addGridAction("C", "Copy Files");
    buildAndOpen();
    GridLayout* layout = controller().gridLayout();
    const QRectF firstPlace = iconLayer(a)->frame();

    layout->reorderActions(iconLayer(c), 0);
    advance(300ms);
    controller().saveGridActionPositions();

    EXPECT_EQ(iconLayer(c)->frame(), firstPlace);
    const QList<qint64> order {c, a, b};
    for (qsizetype position = 0; position < order.size(); ++position) {
        const GridActionPtr stored = GridDatabase::sharedGridDatabase().getGridActionWithId(order.at(position));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->position(), position);
    }
}

// A reorder of the special-actions section stores the stacks in their new order; the "Add to Grid"
// and Drop Bar items stay where they are.
TEST_F(GridIconChangesTest, AReorderOfTheStacksStoresThemInTheirNewOrder)
{
    addStacks(2);
    buildAndOpen();
    const auto storedUuids = [] {
        QStringList uuids;
        for (const QVariant& stack : UserDefaults::standardUserDefaults().arrayForKey("DropBars"))
            uuids.append(stack.toMap().value("uuid").toString());
        return uuids;
    };
    const QStringList before = storedUuids();
    ASSERT_EQ(before.size(), 2);
    GridLayout* layout = controller().gridLayout();
    const QList<IconLayer*> layers = layout->sectionLayers(iconLayer(GridAction::kDropBarId));
    ASSERT_EQ(layers.size(), 4);

    layout->reorderActions(layers.at(3), 2);
    DropbarController::sharedDropbarController().saveStackOrder(layout->dropBarSectionActions());

    EXPECT_EQ(storedUuids(), QStringList({before.at(1), before.at(0)}));
    const QList<GridActionPtr>& actions = DropbarController::sharedDropbarController().dropBarGridActions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(0)->aId(), GridAction::kDropBarId);
    EXPECT_EQ(actions.at(1)->aId(), GridAction::kDropBarId + 2);
}

struct ServicesCase
{
    const char* name;
    bool text;
    // Among "Add to Grid", the Drop Bar item, a files action and a text action.
    QList<bool> enabled;
};

class GridServicesRequestTest : public GridContentFixture, public ::testing::WithParamInterface<ServicesCase>
{
};

// Opened for a Services request, an icon is enabled and labelled exactly when it can take what the
// request brought.
TEST_P(GridServicesRequestTest, OnlyTheIconsThatTakeTheRequestAreEnabledAndLabelled)
{
    const qint64 files = addGridAction("Copy", "Copy Files");
    const qint64 text = addGridAction("Shorten", "Shorten URL");
    buildAndOpen();
    controller().closeGrid();
    advance(500ms);
    QMimeData request;
    if (GetParam().text)
        request.setText("https://example.org/a/long/address");
    else
        request.setUrls({QUrl::fromLocalFile(m_files.path())});
    m_services.activated = true;
    m_services.requestPasteboard = DragPasteboard::withMimeData(request);
    controller().openGrid();
    advance(500ms);

    const QList<qint64> ids {GridAction::kAddToGridId, GridAction::kDropBarId, files, text};
    for (qsizetype index = 0; index < ids.size(); ++index) {
        IconLayer* icon = iconLayer(ids.at(index));
        SCOPED_TRACE(icon->name().toStdString());
        const bool enabled = GetParam().enabled.at(index);
        EXPECT_EQ(icon->isDisabled(), !enabled);
        EXPECT_EQ(icon->utilitiesLayer()->servicesKeyLabel() != nullptr, enabled);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests,
                         GridServicesRequestTest,
                         ::testing::Values(ServicesCase {"Folder", false, {true, true, true, false}},
                                           ServicesCase {"Text", true, {false, true, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
