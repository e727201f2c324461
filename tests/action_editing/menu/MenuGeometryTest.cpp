/*
 * Checks the size and place of a menu and its popover, and the flip between y-down and y-up
 * coordinates, mostly by tables of cases. Each table feeds one parameterised test, which hands a
 * case's inputs to a MenuGeometry function and compares the result with the closing fields of the
 * case. Frames and points in the tables are y-up, so a frame's y is its lower edge. An empty
 * optional means there is no screen to fit into.
 */
#include "action_editing/menu/MenuGeometry.h"

#include <gtest/gtest.h>

namespace {

ModernMenuItemPtr entry(const QString& title = "Row")
{
    return std::make_shared<ModernMenuItemData>(title, QImage(), ModernMenuItemData::Action(), nullptr, nullptr, false,
                                                false, true);
}

ModernMenuItems entries(int count)
{
    ModernMenuItems items;
    for (int i = 0; i < count; ++i)
        items.append(entry());
    return items;
}

struct HeightCase
{
    // Becomes the end of the test's name, so it must be unique within its table and hold only
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    ModernMenuItems items;
    bool optionKeyDown;
    std::optional<qreal> screenHeight;
    qreal height;
};

class MenuHeight : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P(MenuHeight, AddsTheRowsByKindUpToTheScreen)
{
    EXPECT_EQ(MenuGeometry::menuHeight(GetParam().items, GetParam().optionKeyDown, GetParam().screenHeight),
              GetParam().height);
}

// The expected heights fit 36 for an entry plus 10 for the menu: 20 * 36 + 10 = 730, and 10 alone
// when the only row is hidden. Thirty entries would need 1090, so the limit decides: 800 on a
// screen 900 high, 700 without one. In the last case two entries and the 10 make 82, leaving 31
// for the separator and section together.
INSTANTIATE_TEST_SUITE_P(
    Rows,
    MenuHeight,
    ::testing::Values(
        HeightCase {"TwentyRows", entries(20), false, 900, 730},
        HeightCase {"ThirtyRowsAreCapped", entries(30), false, 900, 800},
        HeightCase {"ThirtyRowsWithoutScreen", entries(30), false, std::nullopt, 700},
        HeightCase {"OnlyTheHiddenDevelopRow", {entry(ModernMenuItemData::developActionTitle())}, false, 900, 10},
        HeightCase {"TheDevelopRowWithAltHeld", {entry(ModernMenuItemData::developActionTitle())}, true, 900, 46},
        HeightCase {"SectionsAndSeparators",
                    {entry(), ModernMenuItemData::separator(), ModernMenuItemData::sectionWithTitle("Built-in Actions"),
                     entry()},
                    false,
                    900,
                    113}),
    [](const auto& info) { return std::string(info.param.name); });

struct OriginCase
{
    const char* name;
    QPointF point;
    QSizeF size;
    std::optional<QRectF> visibleFrame;
    // The menu's lower left corner, not its top.
    QPointF origin;
};

class MenuOrigin : public ::testing::TestWithParam<OriginCase>
{
};

TEST_P(MenuOrigin, OpensBelowThePointAndStaysInsideTheScreen)
{
    EXPECT_EQ(MenuGeometry::menuOrigin(GetParam().point, GetParam().size, GetParam().visibleFrame), GetParam().origin);
}

const QRectF kScreen(0, 0, 1440, 900);

// The menu hangs 10 below the point: 800 - 10 - 730 = 60. When that leaves the screen it stands 10
// above the point instead, 300 + 10 = 310, and if its top then passes the screen it is held 10
// under the top edge, 900 - 10 - 700 = 190. Sideways it keeps 10 from both edges, 1440 - 10 - 240
// = 1190 on the right. On the narrow screen the right limit would give -50, so the left limit has
// the last word.
INSTANTIATE_TEST_SUITE_P(
    Points,
    MenuOrigin,
    ::testing::Values(OriginCase {"Below", {100, 800}, {240, 730}, kScreen, {100, 60}},
                      OriginCase {"NearTheRightEdge", {1300, 800}, {240, 300}, kScreen, {1190, 490}},
                      OriginCase {"TooLowOpensAbove", {100, 300}, {240, 400}, kScreen, {100, 310}},
                      OriginCase {"TooLowAndTooHigh", {100, 300}, {240, 700}, kScreen, {100, 190}},
                      OriginCase {"PastTheLeftEdge", {-50, 800}, {240, 300}, kScreen, {10, 490}},
                      OriginCase {
                          "NarrowScreenLeftEdgeWins", {100, 800}, {240, 300}, QRectF(0, 0, 200, 900), {10, 490}},
                      OriginCase {"NoScreen", {3000, 100}, {240, 300}, std::nullopt, {3000, -210}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PopoverCase
{
    const char* name;
    QRectF menuFrame;
    // Counted downwards from the menu's top edge, unlike the y-up frames: 40 in a menu whose top
    // is at 60 + 730 = 790 means y 750.
    qreal rowMidY;
    std::optional<QRectF> visibleFrame;
    bool onLeft;
    QRectF frame;
    // Counted upwards from the popover's lower edge.
    qreal arrow;
};

class PopoverPlacement : public ::testing::TestWithParam<PopoverCase>
{
};

// A popover of 280 by 100 points beside a row of the menu.
TEST_P(PopoverPlacement, StandsBesideTheRowOnTheSideWithRoomWithItsArrowOnTheRow)
{
    const MenuGeometry::PopoverPlacement placement
        = MenuGeometry::placePopover(GetParam().menuFrame, GetParam().rowMidY, {280, 100}, GetParam().visibleFrame);
    EXPECT_EQ(placement.onLeft, GetParam().onLeft);
    EXPECT_EQ(placement.frame, GetParam().frame);
    EXPECT_EQ(placement.arrowPosition, GetParam().arrow);
}

// To the right, x is 100 + 240 + 6 = 346; to the left, 1190 - 6 - 290 = 894. The frame is 10 wider
// than the content. Centring on the row gives 790 - 40 - 50 = 700, and the expected y is one point
// lower. Holding the frame 10 inside the screen moves it off the row, so the arrow follows the row
// only within 22 to 78 of the height of 100.
INSTANTIATE_TEST_SUITE_P(
    Menus,
    PopoverPlacement,
    ::testing::Values(
        PopoverCase {"Right", {100, 60, 240, 730}, 40, kScreen, false, {346, 699, 290, 100}, 50},
        PopoverCase {"LeftNearTheRightEdge", {1190, 60, 240, 730}, 40, kScreen, true, {894, 699, 290, 100}, 50},
        PopoverCase {"RightWhenNeitherSideHasRoom",
                     {200, 60, 240, 730},
                     40,
                     QRectF(0, 0, 700, 900),
                     false,
                     {446, 699, 290, 100},
                     50},
        PopoverCase {"HeldAboveTheBottomArrowKeptOffTheCorner",
                     {100, 60, 240, 730},
                     760,
                     kScreen,
                     false,
                     {346, 10, 290, 100},
                     22},
        PopoverCase {
            "HeldUnderTheTopArrowKeptOffTheCorner", {100, 165, 240, 730}, 0, kScreen, false, {346, 790, 290, 100}, 78},
        PopoverCase {"NoScreen", {100, 60, 240, 730}, 760, std::nullopt, false, {346, -21, 290, 100}, 50}),
    [](const auto& info) { return std::string(info.param.name); });

struct PopoverHeightCase
{
    const char* name;
    qreal content;
    std::optional<qreal> screenHeight;
    qreal height;
};

class PopoverHeight : public ::testing::TestWithParam<PopoverHeightCase>
{
};

TEST_P(PopoverHeight, StaysBetweenSixtyPointsAndMostOfTheScreen)
{
    EXPECT_EQ(MenuGeometry::popoverHeight(GetParam().content, GetParam().screenHeight), GetParam().height);
}

// The limit is 540 on a screen 900 high and 480 without a screen; the floor of 60 holds in both
// situations.
INSTANTIATE_TEST_SUITE_P(Contents,
                         PopoverHeight,
                         ::testing::Values(PopoverHeightCase {"Fits", 200, 900, 200},
                                           PopoverHeightCase {"LongDescription", 5000, 900, 540},
                                           PopoverHeightCase {"Small", 30, 900, 60},
                                           PopoverHeightCase {"SmallWithoutScreen", 30, std::nullopt, 60},
                                           PopoverHeightCase {"LongWithoutScreen", 600, std::nullopt, 480}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuSpace, MirrorsTheScreensRectanglesBothWays)
{
    // A rectangle's y moves to its other edge as well as changing sign: the lower edge at 20 + 100
    // = 120 becomes -120. A point has no height, so only its sign changes.
    EXPECT_EQ(MenuGeometry::toYUp(QRectF(10, 20, 240, 100)), QRectF(10, -120, 240, 100));
    EXPECT_EQ(MenuGeometry::fromYUp(QRectF(10, -120, 240, 100)), QRectF(10, 20, 240, 100));
    EXPECT_EQ(MenuGeometry::toYUp(QPointF(5, 7)), QPointF(5, -7));
}

} // namespace
