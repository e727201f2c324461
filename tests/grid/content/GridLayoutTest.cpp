/*
 * Builds grids from test actions and stacks, opens them, and compares their scenes and icon layers
 * with the geometry code's answers or with literal values. Settings and actions go in before the
 * grid is built, so that the build takes them up; tests about change alter a setting later and
 * then ask for an update or a rebuild. Time moves when a test advances it, so a check with no
 * advance before it covers what must take effect at once. Icons are looked up by action id, and
 * looked up again after steps that may rebuild the grid.
 */
#include "grid/content/GridLayout.h"

#include "GridContentFixture.h"
#include "grid/content/BadgeLayer.h"
#include "grid/content/GridDivider.h"
#include "grid/content/IconLayer.h"
#include "grid/content/LayerButton.h"
#include "grid/content/ServicesKeyLabel.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/geometry/DividerPlacement.h"
#include "grid/geometry/GridItemFrames.h"
#include "grid/geometry/GridItemPlacer.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/layers/HighlightLayer.h"
#include "grid/layers/TextLayer.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsView>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

using namespace std::chrono_literals;

// Describes one grid by the size of its sections. The first section also holds the two special
// items, so a case with 2 stacks puts 4 icons there.
struct LayoutCase
{
    // Becomes the end of the test's name, so it must be unique in the suite and hold just letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    int folders;
    int actions;
    int stacks;
    bool longNames;
    bool collapsed;
};

class GridLayoutSceneTest : public GridContentFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

// The scene puts every icon, its badges layer, its label and every divider where the grid's geometry
// places them, walking the sections as the grid shows them.
TEST_P(GridLayoutSceneTest, EveryLayerStandsWhereTheGeometryPlacesIt)
{
    const LayoutCase& layout = GetParam();
    const QString name = layout.longNames ? "A name long enough for two lines %1" : "Item %1";
    for (int index = 0; index < layout.folders; ++index)
        addGridAction(name.arg(index), "Move Files", kFoldersCategory);
    for (int index = 0; index < layout.actions; ++index)
        addGridAction(name.arg(index), "Copy Files");
    addStacks(layout.stacks);
    // Stored before the build, so that the grid is laid out collapsed from the start and no
    // collapse animation is left running when the frames are read.
    ASSERT_TRUE(
        UserDefaults::standardUserDefaults().setValue(GridController::kSpecialActionsHiddenKey, layout.collapsed));
    buildAndOpen();

    const QMap<QString, QJsonObject> scene = sceneLayers();
    const QRectF gridLayer = frameOf(scene.value("GridLayer"));
    ASSERT_FALSE(gridLayer.isEmpty());
    // The geometry code measures y upwards from the bottom edge while Qt measures it downwards
    // from the top, so each expected frame is flipped within this height before it is compared.
    const qreal height = gridLayer.height();
    const GridLayout& grid = *controller().gridLayout();
    const QList<qsizetype> counts {layout.folders, layout.actions};
    // The full shape counts the two special items and the stacks even when they are hidden; the
    // shown shape counts none of them in a collapsed grid. With 1 stack, 1 folder and 3 actions,
    // the first section counts as 3 in one and 0 in the other.
    const GridShape full = GridMetrics::mainGridShape(layout.stacks + 2, counts);
    const GridShape shown = GridMetrics::mainGridShape(layout.collapsed ? 0 : layout.stacks + 2, counts);

    // The placer keeps its position between calls, so items must be placed in the order of the
    // icon list and each section must be ended before the next one starts. A skipped or repeated
    // call would shift every later frame.
    GridItemPlacer placer(gridLayer.size());
    placer.setShape(full.numCols, full.numRows);
    // The frame the next divider hangs from. It starts as the add button's frame, which stays in
    // use when the first section is collapsed, and otherwise becomes the frame of the last item
    // placed.
    QRectF previous
        = GridItemFrames::toolbarItemFrame(GridItemFrames::ToolbarItem::AddActionButton, gridLayer.size(),
                                           {GridLayout::kToolbarPictureSide, GridLayout::kToolbarPictureSide});
    const QList<IconLayer*>& icons = grid.editableActionLayers();
    // Runs on through the sections without a reset, because the icon list holds the special items,
    // stacks, folders and actions in one sequence.
    qsizetype next = 0;
    QRectF last;
    // Places the next `count` icons and checks each one's scene frame, visibility, badges layer
    // and label. Hidden icons are checked for their frames too: a collapsed section keeps its
    // places and just stops showing.
    const auto checkSection = [&](qsizetype count, const std::optional<QRectF>& divider, bool hidden) {
        for (qsizetype index = 0; index < count; ++index, ++next) {
            const QString iconName = icons.at(next)->name();
            const QRectF expected = placer.placeItem(divider).frame;
            EXPECT_EQ(frameOf(scene.value(iconName)), YUpSpace::toQtLocal(expected, height)) << iconName.toStdString();
            EXPECT_EQ(scene.value(iconName).value("visible").toBool(), !hidden) << iconName.toStdString();
            EXPECT_EQ(icons.at(next)->utilitiesLayer()->frame(), YUpSpace::toQtLocal(expected, height));
            // The label lives in its icon's own coordinates, so its frame is worked out from an
            // origin of 0, 0 and flipped within the icon's height, not the grid's.
            EXPECT_EQ(icons.at(next)->utilitiesLayer()->labelLayer()->frame(),
                      YUpSpace::toQtLocal(GridItemFrames::labelFrame(QRectF(QPointF(0, 0), expected.size())),
                                          expected.height()));
            last = expected;
        }
        placer.endSection();
    };
    // The first section is placed with the full shape, whether or not it is collapsed, and has no
    // divider above it.
    checkSection(layout.stacks + 2, std::nullopt, layout.collapsed);
    // A collapsed section leaves the first divider under the "+" button.
    if (!layout.collapsed)
        previous = last;
    // The categories below follow the shape of what shows. In a grid that is not collapsed both
    // shapes are the same and this changes nothing; in a collapsed one the column count may differ
    // from the one the hidden icons were placed with.
    placer.setShape(shown.numCols, shown.numRows);

    // Whether the last row of the section that ends before icon `end` holds a two-line label.
    const auto lastRowHasTwoLines = [&icons](qsizetype begin, qsizetype end, int numCols) {
        // The last row holds the remainder, or a full row when the division is even: 7 items in 5
        // columns leave indexes 5 and 6, while 10 items leave 5 to 9. The range must not be empty,
        // or the loop would start before `begin`; the callers skip empty sections.
        const qsizetype remainder = (end - begin) % numCols;
        for (qsizetype index = end - (remainder == 0 ? numCols : remainder); index < end; ++index) {
            if (icons.at(index)->multiLineLabel())
                return true;
        }
        return false;
    };
    bool first = true;
    bool aboveHasTwoLines = lastRowHasTwoLines(0, next, full.numCols);
    for (qsizetype count : counts) {
        // An empty category takes no divider and no place, so `first` stays true for the next one.
        // With no folders, the actions come directly under the first section and use the first
        // divider.
        if (count == 0)
            continue;
        DividerPlacement::Input input;
        input.belowDropbarSection = first;
        input.hangsUnderAddButton = first && layout.collapsed;
        // Hanging under the add button, the divider has no icon row above it, so two-line labels
        // in the hidden section must not push it down.
        input.rowAboveHasTwoLineLabel = aboveHasTwoLines && !input.hangsUnderAddButton;
        const QRectF divider
            = GridItemFrames::dividerFrame(previous, DividerPlacement::of(input).offset, gridLayer.width());
        const QString dividerName = grid.gridDividers().at(first ? 0 : 1)->name();
        EXPECT_EQ(frameOf(scene.value(dividerName)), YUpSpace::toQtLocal(divider, height)) << dividerName.toStdString();
        // Taken before checkSection moves `next` past this section; the pair then bounds the
        // section when its last row is examined.
        const qsizetype begin = next;
        checkSection(count, divider, false);
        previous = last;
        aboveHasTwoLines = lastRowHasTwoLines(begin, next, shown.numCols);
        first = false;
    }
    // Every icon the grid holds was compared with a placed frame. With no categories the loop
    // above adds nothing, and the 2 special items and 1 stack make up the whole list.
    EXPECT_EQ(next, icons.size());
    // Makes sure the long names really wrapped and the short ones did not; otherwise the two-line
    // case would pass without having tested the divider's extra room.
    EXPECT_EQ(icons.constLast()->multiLineLabel(), layout.longNames);
    EXPECT_TRUE(m_alerts.alerts().empty());
}

// The cases cover both categories together, a missing category, no category at all, wrapped names,
// and a collapsed first section. FoldersAndActions, for example, gives sections of 2, 2 and 5
// icons.
INSTANTIATE_TEST_SUITE_P(Grids,
                         GridLayoutSceneTest,
                         ::testing::Values(LayoutCase {"FoldersAndActions", 2, 5, 0, false, false},
                                           LayoutCase {"Stacks", 0, 4, 2, false, false},
                                           LayoutCase {"NoCategoriesShown", 0, 0, 1, false, false},
                                           LayoutCase {"TwoLineLabels", 3, 4, 0, true, false},
                                           LayoutCase {"SectionCollapsed", 1, 3, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using GridIconStateTest = GridContentFixture;

// Puts a working action and one with an unknown source side by side in the same grid, so the
// dimming, the question mark and the absent key label are shown to belong to the one icon and not
// to the grid.
TEST_F(GridIconStateTest, AMissingSourceDimsTheIconToOneFifthWithAQuestionMarkAndNoKeyLabel)
{
    const qint64 present = addGridAction("Present", "Copy Files");
    const qint64 missing = addGridAction("Missing", "No Such Action");
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kServiceKeyOverlaysKey, true));
    buildAndOpen();

    IconLayer* gone = iconLayer(missing);
    IconLayer* shown = iconLayer(present);
    ASSERT_TRUE(gone && shown);
    EXPECT_DOUBLE_EQ(sceneLayer(QString::number(missing)).value("opacity").toDouble(), 0.2);
    EXPECT_TRUE(gone->utilitiesLayer()->badge(BadgeGeometry::Badge::QuestionMark));
    EXPECT_EQ(gone->utilitiesLayer()->servicesKeyLabel(), nullptr);
    EXPECT_DOUBLE_EQ(shown->opacity(), 1.0);
    EXPECT_EQ(shown->utilitiesLayer()->badge(BadgeGeometry::Badge::QuestionMark), nullptr);
    ASSERT_NE(shown->utilitiesLayer()->servicesKeyLabel(), nullptr);
    EXPECT_EQ(shown->utilitiesLayer()->servicesKeyLabel()->key(), "p");
    // Opened for a Services request with a folder, which the special items take, they are labelled
    // too, with their keys as Linux users read them.
    controller().hideServicesKeyLabels();
    // The request and its folder must be in place before the labels are shown, because whether the
    // special items get a key depends on what the request carries.
    m_services.activated = true;
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(m_files.path())});
    m_services.requestPasteboard = DragPasteboard::withMimeData(folder);
    controller().showServicesKeyLabels();
    ASSERT_NE(iconLayer(GridAction::kAddToGridId)->utilitiesLayer()->servicesKeyLabel(), nullptr);
    EXPECT_EQ(iconLayer(GridAction::kAddToGridId)->utilitiesLayer()->servicesKeyLabel()->key(), "Ctrl+A");
    EXPECT_EQ(iconLayer(GridAction::kDropBarId)->utilitiesLayer()->servicesKeyLabel()->key(), "Ctrl+D");
}

// Covers the path where the first build is put off until opening. The request is made after
// prepareGrid and before openGrid, so the icons are first made with a request already active; in
// another order the test would exercise the ordinary build.
TEST_F(GridIconStateTest, AGridFirstDrawnForAServicesRequestStillMarksAMissingSource)
{
    const qint64 missing = addGridAction("Missing", "No Such Action");
    controller().deferFirstBuildUntilShown();
    controller().prepareGrid();
    m_services.activated = true;
    QMimeData text;
    text.setText(QStringLiteral("a line"));
    m_services.requestPasteboard = DragPasteboard::withMimeData(text);

    controller().openGrid();
    advance(500ms);

    IconLayer* gone = iconLayer(missing);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->utilitiesLayer()->badge(BadgeGeometry::Badge::QuestionMark));
}

TEST_F(GridIconStateTest, BadgesAndKeyLabelsFollowTheIconSizeThroughAResize)
{
    const qint64 copy = addGridAction("Copy", "Copy Files");
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kServiceKeyOverlaysKey, true));
    // At 64 points the key's box would be 19 points high, as 64 / 3.5 is 18.3 rounded up. A label
    // left over from this size would therefore fail the checks for 28 below.
    buildAndOpen(64);
    const int grown = 96;
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kGridIconSizeKey, qint64(grown)));
    // Without animation the new sizes hold as soon as the call returns, so nothing needs to be
    // advanced before the checks.
    controller().updateGridFrameWithAnimation(false);

    UtilitiesLayer* utilities = iconLayer(copy)->utilitiesLayer();
    ASSERT_NE(utilities->badge(BadgeGeometry::Badge::Plus), nullptr);
    EXPECT_EQ(utilities->badge(BadgeGeometry::Badge::Plus)->iconSize(), grown);
    ASSERT_NE(utilities->servicesKeyLabel(), nullptr);
    // The box of a 96-point icon's key is 96 / 3.5 points high, rounded up, and as wide.
    EXPECT_EQ(utilities->servicesKeyLabel()->frame().size(), QSizeF(28, 28));
    // A one-glyph key fills its box's height.
    const QList<QGraphicsItem*> children = utilities->servicesKeyLabel()->childItems();
    // The label's children are plain graphics items, so the text is found by its type rather than
    // by its position among them.
    const auto found = std::find_if(children.cbegin(), children.cend(),
                                    [](QGraphicsItem* child) { return dynamic_cast<TextLayer*>(child) != nullptr; });
    ASSERT_NE(found, children.cend());
    const auto* text = dynamic_cast<TextLayer*>(*found);
    EXPECT_EQ(text->font().pixelSize(), 28);
}

// Whether a name takes two lines follows the icon size the user sets, through a resize and back.
TEST_F(GridIconStateTest, ANameTakesTwoLinesOrOneAsTheIconSizeChanges)
{
    const qint64 upload = addGridAction("Upload pictures to the server", "Copy Files");
    buildAndOpen(32);
    IconLayer* layer = iconLayer(upload);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->multiLineLabel());

    // The layer fetched before the loop is used after both resizes, so this also relies on a
    // resize keeping the icon's layer instead of replacing it. The return to 32 shows that the
    // answer is worked out anew each time.
    for (const auto& [iconSize, twoLines] : {std::pair {256, false}, std::pair {32, true}}) {
        ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kGridIconSizeKey, qint64(iconSize)));
        controller().updateGridFrameWithAnimation(false);
        EXPECT_EQ(layer->multiLineLabel(), twoLines) << iconSize;
    }
}

// One setting of the jiggle switch. The buttons and key labels are expected to be the same either
// way.
struct EditModeCase
{
    const char* name;
    bool jiggleDisabled;
};

class GridEditModeTest : public GridContentFixture, public ::testing::WithParamInterface<EditModeCase>
{
};

TEST_P(GridEditModeTest, EditModeShowsDeleteButtonsAndKeyLabelsOnAllButTheSpecialItems)
{
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("JiggleDisabled", GetParam().jiggleDisabled));
    addGridAction("First", "Copy Files");
    addGridAction("Second", "Shorten URL");
    addStacks(1);
    buildAndOpen();
    controller().enterGridEditMode();
    // Gives the jiggle time to turn the icons, so that a rotation of 0 below means the icon is
    // held still and not that the animation has yet to begin.
    advance(50ms);

    for (IconLayer* layer : controller().gridLayout()->editableActionLayers()) {
        const qint64 id = layer->gridAction()->aId();
        const bool special = id == GridAction::kAddToGridId || id == GridAction::kDropBarId;
        SCOPED_TRACE(layer->name().toStdString());
        // The button is made lazily and may be null, so a missing button and a hidden one both
        // count as not shown.
        EXPECT_EQ(layer->utilitiesLayer()->deleteButton() != nullptr
                      && layer->utilitiesLayer()->deleteButton()->isVisible(),
                  !special);
        // A stack has no key to show.
        EXPECT_EQ(layer->utilitiesLayer()->servicesKeyLabel() != nullptr,
                  !special && !layer->gridAction()->servicesKey().isEmpty());
        // An icon counts as jiggling even when the wobble is disabled; the setting affects its
        // rotation, not this state. Stacks and special items do not jiggle in either case.
        EXPECT_EQ(layer->isJiggling(), !layer->isDropbarOrSpecialItem());
        if (GetParam().jiggleDisabled || layer->isDropbarOrSpecialItem()) {
            EXPECT_EQ(layer->rotation(), 0);
        }
    }
    controller().exitGridEditMode();
    // No time passes after leaving edit mode, so the labels must go and the icons must stand
    // straight at once, even if they were caught in mid-turn.
    for (IconLayer* layer : controller().gridLayout()->editableActionLayers()) {
        EXPECT_EQ(layer->utilitiesLayer()->servicesKeyLabel(), nullptr);
        EXPECT_EQ(layer->rotation(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Jiggle,
                         GridEditModeTest,
                         ::testing::Values(EditModeCase {"Wobbling", false}, EditModeCase {"JiggleDisabled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LazyLayersCase
{
    const char* name;
    int folders;
    int actions;
    int stacks;
    // The folders, actions and stacks added together, without the two special items: 2 + 1 + 3
    // gives 6.
    int deleteButtons;
};

class GridLazyLayersTest : public GridContentFixture, public ::testing::WithParamInterface<LazyLayersCase>
{
protected:
    // The grid's delete buttons and hover plates, and how many of each show.
    struct Counts
    {
        int deleteButtons = 0;
        int shownDeleteButtons = 0;
        int plates = 0;
        int shownPlates = 0;
    };

    Counts count()
    {
        // The scene's item list includes nested children, so buttons and plates are found wherever
        // they hang. The name is checked as well as the type, because the grid has other layer
        // buttons, such as the section toggle.
        Counts counts;
        for (QGraphicsItem* item : controller().gridWindow()->gridView()->scene()->items()) {
            if (auto* button = dynamic_cast<LayerButton*>(item);
                button && button->name() == UtilitiesLayer::kDeleteButtonName) {
                ++counts.deleteButtons;
                counts.shownDeleteButtons += button->isVisible() ? 1 : 0;
            } else if (dynamic_cast<HighlightLayer*>(item)) {
                ++counts.plates;
                counts.shownPlates += item->isVisible() ? 1 : 0;
            }
        }
        return counts;
    }

    // A pointer move over the icon's middle, as the grid's view gets it.
    void hover(IconLayer* icon)
    {
        // The point goes from the icon to the scene, then to the view, then to the screen, so the
        // move lands on the icon whatever the view's scroll or scale. It is sent to the viewport,
        // where a graphics view takes its mouse events, and is handled before sendEvent returns.
        QGraphicsView* view = controller().gridWindow()->gridView();
        const QPointF point = view->mapFromScene(icon->mapToScene(icon->boundingRect().center()));
        const QPointF global = view->viewport()->mapToGlobal(point);
        // The Drop Bar reads where the pointer is as well as the move.
        QCursor::setPos(global.toPoint());
        QMouseEvent move(QEvent::MouseMove, point, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
    }
};

// A grid that never enters edit mode and is never hovered holds no delete button and no hover
// plate: a grid of thousands of stacks makes them only when they show.
TEST_P(GridLazyLayersTest, DeleteButtonsAndHoverPlatesAreMadeWhenFirstShown)
{
    const LazyLayersCase& grid = GetParam();
    for (int index = 0; index < grid.folders; ++index)
        addGridAction(QStringLiteral("Folder %1").arg(index), "Move Files", kFoldersCategory);
    for (int index = 0; index < grid.actions; ++index)
        addGridAction(QStringLiteral("Action %1").arg(index), "Copy Files");
    addStacks(grid.stacks);
    buildAndOpen();
    advance(50ms);

    Counts counts = count();
    EXPECT_EQ(counts.deleteButtons, 0);
    EXPECT_EQ(counts.plates, 0);

    // Edit mode shows one on every icon but the special items, all at once; leaving it hides them.
    controller().enterGridEditMode();
    counts = count();
    EXPECT_EQ(counts.deleteButtons, grid.deleteButtons);
    EXPECT_EQ(counts.shownDeleteButtons, grid.deleteButtons);
    controller().exitGridEditMode();
    counts = count();
    // Leaving edit mode hides the buttons but keeps them, so the total stays while the shown count
    // falls to 0, and entering again can show the same ones.
    EXPECT_EQ(counts.deleteButtons, grid.deleteButtons);
    EXPECT_EQ(counts.shownDeleteButtons, 0);
    controller().enterGridEditMode();
    EXPECT_EQ(count().shownDeleteButtons, grid.deleteButtons);
    controller().exitGridEditMode();

    if (grid.stacks == 0)
        return;
    // Hovering a stack makes its plate alone, around the stack and its name.
    IconLayer* stack = iconLayer(GridAction::kDropBarId + 1);
    ASSERT_NE(stack, nullptr);
    hover(stack);
    counts = count();
    EXPECT_EQ(counts.plates, 1);
    EXPECT_EQ(counts.shownPlates, 1);
    HighlightLayer* plate = stack->madeHighlightLayer();
    ASSERT_NE(plate, nullptr);
    // Both rectangles are compared in scene coordinates, as the plate and the stack need not share
    // a parent. The plate reaches 5 points past the stack at the top and sides and 30 below, for
    // the name: a 64 by 64 stack gets a plate 74 by 99.
    EXPECT_EQ(plate->mapRectToScene(plate->boundingRect()),
              stack->mapRectToScene(stack->boundingRect()).adjusted(-5, -5, 5, 30));
}

INSTANTIATE_TEST_SUITE_P(Grids,
                         GridLazyLayersTest,
                         ::testing::Values(LazyLayersCase {"ActionsOnly", 1, 2, 0, 3},
                                           LazyLayersCase {"StacksOnly", 0, 0, 4, 4},
                                           LazyLayersCase {"ActionsAndStacks", 2, 1, 3, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridIconStateTest, AStackLockedWhileTheGridIsOpenDarkensAndShowsItsLock)
{
    addStacks(2);
    buildAndOpen();
    // Stack ids follow the Drop Bar's own, so the two stacks are this id and the next. The second
    // stays unlocked, to show that the darkening is limited to one stack.
    const qint64 stack = GridAction::kDropBarId + 1;
    ASSERT_NE(iconLayer(stack), nullptr);
    EXPECT_EQ(iconLayer(stack)->utilitiesLayer()->badge(BadgeGeometry::Badge::Lock), nullptr);

    // What qb lock does: the store locks the stack and asks the grid to refresh its looks.
    DropbarController::sharedDropbarController().setDropbarLockingWithaId(stack, true);
    IconLayer* locked = iconLayer(stack);
    ASSERT_NE(locked, nullptr);
    EXPECT_NE(locked->utilitiesLayer()->badge(BadgeGeometry::Badge::Lock), nullptr);
    EXPECT_TRUE(locked->hasLockedHighlight());
    EXPECT_FALSE(iconLayer(stack + 1)->hasLockedHighlight());
    EXPECT_TRUE(sceneLayers().contains(BadgeLayer::layerName(BadgeGeometry::Badge::Lock)));

    // A rebuild keeps the look.
    buildAndOpen();
    locked = iconLayer(stack);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->hasLockedHighlight());

    // The drag image of a locked stack shows no lock, and the lock comes back after it.
    EXPECT_FALSE(locked->dragImageWithHighlight(false, true).isNull());
    EXPECT_NE(locked->utilitiesLayer()->badge(BadgeGeometry::Badge::Lock), nullptr);
}

TEST_F(GridIconStateTest, AlwaysUseDarkModeSwitchesToTheDarkPictures)
{
    buildAndOpen();
    EXPECT_EQ(iconLayer(GridAction::kAddToGridId)->gridAction()->bundledIcon(), "grid-add");
    // Taken before the switch for comparison at the end. QImage compares pixels, so the last check
    // proves that the drawn picture changed and not just its name.
    const QImage light = iconLayer(GridAction::kDropBarId)->dragImageWithHighlight(false, false);

    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("GridAlwaysUseDarkMode", true));
    buildAndOpen();
    EXPECT_EQ(iconLayer(GridAction::kAddToGridId)->gridAction()->bundledIcon(), "grid-add-dark");
    EXPECT_EQ(iconLayer(GridAction::kDropBarId)->gridAction()->bundledIcon(), "dropbar-dark");
    EXPECT_TRUE(controller().gridLayout()->isDark());
    EXPECT_NE(iconLayer(GridAction::kDropBarId)->dragImageWithHighlight(false, false), light);
}

// The second click comes before any time has passed and must be ignored. Had both counted, the
// setting would be back to false and the section would still be open.
TEST_F(GridIconStateTest, TwoClicksOnTheToggleInOnePassCollapseTheSectionOnce)
{
    addGridAction("First", "Copy Files");
    buildAndOpen();
    const qreal openHeight = frameOf(sceneLayer("GridBackground")).height();
    LayerButton* toggle = controller().gridLayout()->toggleSpecialActionsButton();
    toggle->performAction();
    toggle->performAction();
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(GridController::kSpecialActionsHiddenKey));
    advance(500ms);

    EXPECT_TRUE(controller().specialActionsSectionHidden());
    EXPECT_FALSE(sceneLayer(QString::number(GridAction::kAddToGridId)).value("visible").toBool());
    EXPECT_LT(frameOf(sceneLayer("GridBackground")).height(), openHeight);

    // Once the collapse has finished, the toggle is taken again and brings the section back, so
    // the guard against a second click does not outlast the animation.
    controller().gridLayout()->toggleSpecialActionsSection();
    advance(500ms);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(GridController::kSpecialActionsHiddenKey));
    EXPECT_TRUE(sceneLayer(QString::number(GridAction::kDropBarId)).value("visible").toBool());
}

TEST_F(GridIconStateTest, PressingTwoDeleteButtonsQuicklyDeletesOnlyTheFirst)
{
    const qint64 first = addGridAction("First", "Copy Files");
    const qint64 second = addGridAction("Second", "Copy Files");
    buildAndOpen();
    controller().enterGridEditMode();
    // Both presses come before time moves, while the first removal is still under way, so the
    // second is dropped rather than queued: its action is still loaded after the rebuild.
    iconLayer(first)->utilitiesLayer()->deleteButton()->performAction();
    iconLayer(second)->utilitiesLayer()->deleteButton()->performAction();
    advance(700ms);

    const QList<qint64> ids = controller().lastLoadedActionIds();
    EXPECT_FALSE(ids.contains(first));
    EXPECT_TRUE(ids.contains(second));

    // The rebuild after the first removal ended it: the next one is taken.
    iconLayer(second)->utilitiesLayer()->deleteButton()->performAction();
    advance(700ms);
    EXPECT_FALSE(controller().lastLoadedActionIds().contains(second));
}

} // namespace
