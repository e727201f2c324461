/*
 * Checks where the grid window, its background arrow and the drag strip go for a given item,
 * screen and panel edge. Placement works in a space where y points up from the primary screen's
 * bottom; YUpSpace carries Qt's y-down rectangles into it and the results back. The window origin
 * comes first, since the anchor point and the background are worked out from the placed window.
 * The reference screen test needs a running QGuiApplication with a single screen.
 */
#include "grid/geometry/GridPlacement.h"

#include "grid/geometry/BackgroundGeometry.h"
#include "grid/geometry/ReferenceScreen.h"
#include "grid/geometry/YUpSpace.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// A 1440 x 900 screen with a 22-point panel at the top, in the grid's geometry space.
const ScreenFrame kScreen {{0, 0, 1440, 900}, {0, 0, 1440, 878}};
const QSizeF kWindow(370, 300);
// Both items fill the panel's height: 878 + 22 = 900, the screen's top.
const QRectF kItemInMiddle(705, 878, 30, 22);
const QRectF kItemAtRightEdge(1400, 878, 30, 22);

TEST(GridPlacementTest, windowOriginUnderTheItem)
{
    // Centred under the item, its top edge 12 points above the item's bottom edge.
    EXPECT_EQ(GridPlacement::gridWindowOrigin(kWindow, kItemInMiddle, kScreen, PanelEdge::Top), QPointF(535, 590));
    // Pushed left to end at the screen's right edge.
    EXPECT_EQ(GridPlacement::gridWindowOrigin(kWindow, kItemAtRightEdge, kScreen, PanelEdge::Top), QPointF(1070, 590));
}

TEST(GridPlacementTest, windowStaysOnTheScreenAtTheLeftEdge)
{
    const QRectF itemAtLeftEdge(10, 878, 30, 22);
    // Centred under the item the window would start at 25 - 185 = -160, so it is pushed right to
    // 0.
    EXPECT_EQ(GridPlacement::gridWindowOrigin(kWindow, itemAtLeftEdge, kScreen, PanelEdge::Top), QPointF(0, 590));
}

TEST(GridPlacementTest, windowStaysWhollyOnTheScreen)
{
    // Where there is no tray item the grid hangs from the pointer, which may be anywhere.
    const QRectF pointerInMiddle(705, 438, 24, 24);
    const QRectF pointerAtBottomLeft(100, 5, 24, 24);
    // The second rectangle is the available area, which starts above the 32-point panel.
    const ScreenFrame bottomPanel {{0, 0, 1440, 900}, {0, 32, 1440, 868}};
    const struct
    {
        const char* name;
        QSizeF window;
        QRectF item;
        ScreenFrame screen;
        PanelEdge edge;
        QPointF origin;
    } cases[] = {
        {"fits under the pointer", {370, 300}, pointerInMiddle, kScreen, PanelEdge::Top, {532, 150}},
        {"would leave at the bottom: raised", {370, 600}, pointerInMiddle, kScreen, PanelEdge::Top, {532, 0}},
        {"taller than the screen: its top stays on it, over the panel",
         {370, 1000},
         pointerInMiddle,
         kScreen,
         PanelEdge::Top,
         {532, -110}},
        {"at the bottom-left corner", {370, 300}, pointerAtBottomLeft, kScreen, PanelEdge::Top, {0, 0}},
        {"over a bottom panel, would leave at the top: lowered",
         {370, 600},
         {705, 500, 30, 32},
         bottomPanel,
         PanelEdge::Bottom,
         {535, 300}},
        {"over a bottom panel it still reaches 12 points over it",
         {370, 300},
         {705, 0, 30, 32},
         bottomPanel,
         PanelEdge::Bottom,
         {535, 20}},
    };
    for (const auto& row : cases) {
        // A 600-point window under the pointer would reach down to 450 - 600 = -150 and is raised
        // to 0. One of 1000 points can't fit, so its top is kept at 878 + 12 = 890 and its bottom
        // runs off. Over the bottom panel, a start at 532 - 12 = 520 would put the top at 1120, so
        // the window is lowered to 900 - 600 = 300.
        EXPECT_EQ(GridPlacement::gridWindowOrigin(row.window, row.item, row.screen, row.edge), row.origin) << row.name;
    }
}

TEST(GridPlacementTest, theWindowOfAGridTallerThanTheScreenEndsAtTheScreensBottom)
{
    const ScreenFrame bottomPanel {{0, 0, 1440, 900}, {0, 32, 1440, 868}};
    const struct
    {
        const char* name;
        QRectF grid;
        ScreenFrame screen;
        QRectF window;
    } cases[] = {
        {"fits: the whole grid", {535, 590, 370, 300}, kScreen, {535, 590, 370, 300}},
        {"ends at the screen's bottom: the whole grid", {535, 0, 370, 890}, kScreen, {535, 0, 370, 890}},
        {"runs past the bottom: its top part", {532, -4110, 370, 5000}, kScreen, {532, 0, 370, 890}},
        {"over a bottom panel, reaching 12 points over it: the whole grid",
         {535, 20, 370, 300},
         bottomPanel,
         {535, 20, 370, 300}},
        {"over a bottom panel, taller than the screen: down to 12 points over the panel",
         {535, -5000, 370, 5900},
         bottomPanel,
         {535, 20, 370, 880}},
    };
    // Only the bottom is cut, the top edge stays: -4110 + 5000 = 890 is still the top of the part
    // from 0 up. Over a bottom panel the cut is at 32 - 12 = 20, which leaves 900 - 20 = 880
    // points.
    for (const auto& row : cases)
        EXPECT_EQ(GridPlacement::visibleGridFrame(row.grid, row.screen), row.window) << row.name;
}

TEST(GridPlacementTest, framesAreMovedOntoTheAvailableArea)
{
    // A 800 x 500 screen with a 22-point panel at the top.
    const QRectF area(0, 0, 800, 478);
    const struct
    {
        const char* name;
        QRectF frame;
        QRectF placed;
    } cases[] = {
        {"inside: unchanged", {100, 100, 520, 300}, {100, 100, 520, 300}},
        {"above the top", {140, -68, 520, 617}, {140, -139, 520, 617}},
        {"past the right and the bottom", {500, -50, 520, 300}, {280, 0, 520, 300}},
        {"past the left and the top", {-30, 400, 520, 300}, {0, 178, 520, 300}},
        {"wider and taller: top-left kept", {-30, -68, 900, 617}, {0, -139, 900, 617}},
    };
    // Frames are moved and never resized. Where both sides can't fit, left and top win: a frame
    // 617 high gets y = 478 - 617 = -139, so its top meets the area's top and the rest hangs
    // below.
    for (const auto& row : cases)
        EXPECT_EQ(GridPlacement::frameOnScreen(row.frame, area), row.placed) << row.name;
}

TEST(GridPlacementTest, anchorPointLiesUnderTheItem)
{
    const QPointF middle
        = GridPlacement::backgroundAnchorPoint({535, 590, 370, 300}, kItemInMiddle, kWindow, PanelEdge::Top);
    // The anchor is a fraction of the window's size, measured from its bottom-left corner. It lies
    // one point left of the item's centre: (719 - 535) / 370. A y above 1 puts it just over the
    // window's top edge.
    EXPECT_FLOAT_EQ(middle.x(), 0.5f - 1.0f / 370.0f);
    EXPECT_FLOAT_EQ(middle.y(), 1.0f + 1.0f / 400.0f);

    // Pushed left at the right edge: the anchor lies right of the centre, under the item.
    const QPointF right
        = GridPlacement::backgroundAnchorPoint({1070, 590, 370, 300}, kItemAtRightEdge, kWindow, PanelEdge::Top);
    // The item's centre is 1415, less one point, and the pushed window's centre is 1070 + 185 =
    // 1255.
    EXPECT_FLOAT_EQ(right.x(), 0.5f + (1414.0f - 1255.0f) / 370.0f);
    EXPECT_FLOAT_EQ(right.y(), 1.0f + 1.0f / 400.0f);
}

TEST(GridPlacementTest, pinnedGridOpensCentredOrWhereItWasLeft)
{
    const QSizeF size(300, 200);
    // This screen is 1024 high and level with the primary at the top, so its bottom lies at 900 -
    // 1024 = -124.
    const ScreenFrame left {{-1280, -124, 1280, 1024}, {-1280, -124, 1280, 1002}};
    const struct
    {
        const char* name;
        std::optional<QPointF> saved;
        QPointF origin;
    } cases[] = {
        {"nothing saved: centred, 100 up", std::nullopt, {570, 439}},
        {"saved on the screen", QPointF(100, 200), {100, 200}},
        {"saved partly on the screen", QPointF(1400, 800), {1400, 800}},
        {"saved on the second screen", QPointF(-1000, 0), {-1000, 0}},
        {"saved where no screen is left", QPointF(5000, 5000), {570, 439}},
    };
    // The default origin is centred in the available area and then raised: (1440 - 300) / 2 = 570
    // and (878 - 200) / 2 + 100 = 439. A saved origin is kept as it is while part of the grid
    // still shows on one of the screens, even if most of it lies outside.
    for (const auto& row : cases)
        EXPECT_EQ(GridPlacement::pinnedGridOrigin(row.saved, size, {kScreen, left}, kScreen), row.origin) << row.name;
}

TEST(GridPlacementTest, dragStripLiesBesideThePanelUnderTheItem)
{
    const QSizeF picture(200, 30);
    // The strip hangs from the panel's lower edge, 878 - 30 = 848, centred at 720 - 100 = 620.
    // Near the right edge it is pushed back to 1440 - 200 = 1240.
    EXPECT_EQ(GridPlacement::dragStripFrame(picture, kItemInMiddle, kScreen, PanelEdge::Top),
              QRectF(620, 848, 200, 30));
    EXPECT_EQ(GridPlacement::dragStripFrame(picture, kItemAtRightEdge, kScreen, PanelEdge::Top),
              QRectF(1240, 848, 200, 30));

    const ScreenFrame bottomPanel {{0, 0, 1440, 900}, {0, 32, 1440, 868}};
    // Above a bottom panel the strip stands on the panel's upper edge, y = 32.
    EXPECT_EQ(GridPlacement::dragStripFrame(picture, {705, 0, 30, 32}, bottomPanel, PanelEdge::Bottom),
              QRectF(620, 32, 200, 30));
}

TEST(GridPlacementTest, overABottomPanelTheGridOpensUpwardsMirrored)
{
    const ScreenFrame screen {{0, 0, 1440, 900}, {0, 32, 1440, 868}};
    const QRectF item(705, 0, 30, 32);
    // The window grows upwards from here, so its height doesn't enter into y: 32 - 12 = 20.
    const QPointF origin = GridPlacement::gridWindowOrigin(kWindow, item, screen, PanelEdge::Bottom);
    // The bottom edge 12 points under the item's top edge.
    EXPECT_EQ(origin, QPointF(535, 20));

    const QRectF window(origin, kWindow);
    const QPointF anchor = GridPlacement::backgroundAnchorPoint(window, item, kWindow, PanelEdge::Bottom);
    EXPECT_FLOAT_EQ(anchor.x(), 0.5f - 1.0f / 370.0f);
    // A negative y puts the anchor just below the window's bottom edge, on the item's side.
    EXPECT_FLOAT_EQ(anchor.y(), -6.0f / 400.0f);

    const BackgroundGeometry background
        = BackgroundGeometry::of({kWindow, false, PanelEdge::Bottom, item, window, QSizeF(46, 30)});
    ASSERT_TRUE(background.arrow);
    // These are the top panel's frames mirrored in the 300-point window: an arrow from 250 to 280
    // becomes one from 20 to 50, and a background panel that ended at 290 now starts at 10.
    EXPECT_EQ(*background.arrow, QRectF(162, 20, 46, 30));
    EXPECT_TRUE(background.arrowPointsDown);
    EXPECT_EQ(background.panel, QRectF(-10, 10, 390, 300));
}

TEST(GridPlacementTest, backgroundArrowPointsAtTheItem)
{
    const QSizeF arrow(46, 30);
    const BackgroundGeometry middle = BackgroundGeometry::of(
        {kWindow, false, PanelEdge::Top, kItemInMiddle, QRectF(QPointF(535, 590), kWindow), arrow});
    // The arrow is optional, so it must be known to exist before it is read.
    ASSERT_TRUE(middle.arrow);
    // The item's centre is 720 - 535 = 185 points into the window, and half the arrow's width less
    // gives 162.
    EXPECT_EQ(*middle.arrow, QRectF(162, 250, 46, 30));
    EXPECT_FALSE(middle.arrowPointsDown);
    EXPECT_EQ(middle.panel, QRectF(-10, -10, 390, 300));
    EXPECT_EQ(middle.toolbarStrip, QRectF(15, 220, 340, 30));

    // An item less than 49 points from the window's right edge: the arrow's left edge 83 points in.
    const BackgroundGeometry right = BackgroundGeometry::of(
        {kWindow, false, PanelEdge::Top, kItemAtRightEdge, QRectF(QPointF(1070, 590), kWindow), arrow});
    ASSERT_TRUE(right.arrow);
    // The item's centre is at 1415 - 1070 = 345, only 25 points from the window's right edge.
    // Centred on it the arrow would start at 322; the limit holds it at 287.
    EXPECT_EQ(right.arrow->x(), 370 - 83);

    const BackgroundGeometry pinned = BackgroundGeometry::of(
        {kWindow, true, PanelEdge::Bottom, kItemInMiddle, QRectF(QPointF(535, 590), kWindow), arrow});
    // A pinned grid has no arrow, and the panel edge doesn't matter: with Bottom its panel still
    // starts at -10. The panel is 22 points higher than under a tray item, and the toolbar strip
    // moves up by as much.
    EXPECT_FALSE(pinned.arrow);
    EXPECT_EQ(pinned.panel, QRectF(-10, -10, 390, 322));
    EXPECT_EQ(pinned.toolbarStrip, QRectF(15, 242, 340, 30));
}

// Two screens in Qt's global coordinates: the primary 1440 x 900 and a second one left of it or
// above it; each has a 22-point panel at the chosen edge.
struct Layout
{
    const char* name;
    QRect primary;
    QRect second;
};

const Layout kLayouts[] = {
    {"second screen left", {0, 0, 1440, 900}, {-1280, 0, 1280, 1024}},
    {"second screen above", {0, 0, 1440, 900}, {0, -1080, 1920, 1080}},
};

QRectF availableInQt(const QRect& screen, PanelEdge edge)
{
    // In Qt's space y points down, so a top panel moves the area's top edge and a bottom panel its
    // bottom edge.
    return edge == PanelEdge::Top ? QRectF(screen).adjusted(0, 22, 0, 0) : QRectF(screen).adjusted(0, 0, 0, -22);
}

QRectF itemInQt(const QRect& screen, PanelEdge edge, qreal x)
{
    // The bottom is taken as top + height because QRect::bottom() is one less than that, which
    // would shift the item by a point.
    const qreal y = edge == PanelEdge::Top ? screen.top() : screen.top() + screen.height() - 22;
    return {x, y, 30, 22};
}

TEST(GridPlacementTest, placementThroughQtSpaceOnTwoScreens)
{
    for (const Layout& layout : kLayouts) {
        // One space, built from the primary screen, serves both screens. The second screen must
        // not be flipped around its own height: the left one is 1024 high and would land 124
        // points off.
        const YUpSpace space(layout.primary);
        for (const QRect& screenInQt : {layout.primary, layout.second}) {
            for (PanelEdge edge : {PanelEdge::Top, PanelEdge::Bottom}) {
                const ScreenFrame screen = space.screenFrame(screenInQt, availableInQt(screenInQt, edge));
                // Half the item's width is taken off, so the item's centre falls on the screen's
                // centre.
                const qreal middleX = screenInQt.x() + screenInQt.width() / 2.0 - 15;
                // The item ends 10 points before the screen's right edge, too close for a centred
                // window, which has to be pushed left.
                const qreal rightX = screenInQt.x() + screenInQt.width() - 40;
                for (qreal itemX : {middleX, rightX}) {
                    // The item is made in Qt's space, converted on the way in, and the result is
                    // converted back, so the expected values below need no flipped coordinates.
                    const QRectF item = itemInQt(screenInQt, edge, itemX);
                    const QPointF origin = GridPlacement::gridWindowOrigin(kWindow, space.fromQt(item), screen, edge);
                    const QRectF window = space.toQt(QRectF(origin, kWindow));

                    const qreal expectedX
                        = itemX == middleX ? item.center().x() - 185 : screenInQt.x() + screenInQt.width() - 370;
                    // Over a top panel the window's top is 12 points above the item's bottom; over a
                    // bottom panel its bottom is 12 points under the item's top.
                    const qreal expectedY
                        = edge == PanelEdge::Top ? item.bottom() - 12 : item.top() + 12 - kWindow.height();
                    const std::string where = std::string(layout.name) + (edge == PanelEdge::Top ? ", top" : ", bottom")
                        + (itemX == middleX ? ", middle" : ", right edge");
                    EXPECT_EQ(window, QRectF(expectedX, expectedY, 370, 300)) << where;

                    const QRectF strip
                        = space.toQt(GridPlacement::dragStripFrame({200, 30}, space.fromQt(item), screen, edge));
                    // In Qt's space the strip starts at the item's bottom under a top panel, and
                    // lies its own 30 points above the item over a bottom panel.
                    EXPECT_EQ(strip.y(), edge == PanelEdge::Top ? item.bottom() : item.top() - 30) << where;
                    EXPECT_LE(strip.right(), screenInQt.x() + screenInQt.width()) << where;
                }
            }
        }
    }
}

TEST(GridPlacementTest, panelEdgeFromWhereTheItemIs)
{
    // This screen starts at y = 900, so the edge has to be judged against the item's own screen:
    // an item at 900 is at the bottom here, though it would lie above the primary screen.
    const ScreenFrame above {{0, 900, 1920, 1080}, {0, 900, 1920, 1058}};
    EXPECT_EQ(GridPlacement::panelEdge(kItemInMiddle, kScreen), PanelEdge::Top);
    EXPECT_EQ(GridPlacement::panelEdge({705, 0, 30, 32}, kScreen), PanelEdge::Bottom);
    EXPECT_EQ(GridPlacement::panelEdge({705, 1958, 30, 22}, above), PanelEdge::Top);
    EXPECT_EQ(GridPlacement::panelEdge({705, 900, 30, 32}, above), PanelEdge::Bottom);
}

TEST(GridPlacementTest, referenceScreenIsTheOpeningScreenWhileItIsConnected)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    // Without a screen both calls below would pass null and compare with null, which would prove
    // nothing, so the test stops here.
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(ReferenceScreen::forPlacement(primary), primary);
    // Not open (or its screen gone): the screen under the pointer, which is the only one here.
    EXPECT_EQ(ReferenceScreen::forPlacement(nullptr), primary);
}

TEST(GridPlacementTest, conversionMirrorsAroundThePrimaryScreensBottom)
{
    const YUpSpace space(QRectF(0, 0, 1440, 900));
    // The far edge becomes the near one, so the height is taken off as well: 900 - 590 - 300 = 10.
    EXPECT_EQ(space.toQt(QRectF(535, 590, 370, 300)), QRectF(535, 10, 370, 300));
    // A round trip must give back the same rectangle, also for a screen with negative coordinates.
    EXPECT_EQ(space.fromQt(space.toQt(QRectF(-1280, -124, 1280, 1024))), QRectF(-1280, -124, 1280, 1024));
    EXPECT_EQ(space.toQt(QPointF(0, 0)), QPointF(0, 900));
    // The local form flips inside a box of the given height, whatever the screen: 100 - 20 - 40 =
    // 40.
    EXPECT_EQ(YUpSpace::toQtLocal(QRectF(10, 20, 30, 40), 100), QRectF(10, 40, 30, 40));
    EXPECT_EQ(YUpSpace::unitPointToQt(QPointF(0.25, 1.1)), QPointF(0.25, 1.0 - 1.1));
}

} // namespace
