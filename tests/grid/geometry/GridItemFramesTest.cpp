/*
 * Checks the frames inside the grid window, from the layer that holds the icons to the dividers,
 * labels and toolbar items placed relative to it. The y axis points up, so later rows have smaller
 * y. The placer keeps its position between calls: its shape is set first, icons follow row by row,
 * and a section is ended before the next one starts under a divider.
 */
#include "grid/geometry/GridItemFrames.h"

#include "grid/geometry/DividerPlacement.h"
#include "grid/geometry/GridItemPlacer.h"
#include "grid/geometry/GridMetrics.h"

#include <gtest/gtest.h>

namespace {

constexpr int kIconSize = 64;

// Column positions come from a single-precision fraction of the layer's width, so they may miss a
// whole point by far less than a pixel.
void expectPlacement(const IconPlacement& actual, const IconPlacement& expected)
{
    EXPECT_NEAR(actual.frame.x(), expected.frame.x(), 1e-4);
    EXPECT_EQ(actual.frame.y(), expected.frame.y());
    EXPECT_EQ(actual.frame.size(), expected.frame.size());
    EXPECT_EQ(actual.firstCol, expected.firstCol);
    EXPECT_EQ(actual.lastCol, expected.lastCol);
}

TEST(GridItemFramesTest, theGridLayerHoldsExactlyTheRowsTheWindowIsSizedFor)
{
    const int numCols = 3;
    const int numRows = 2;
    const QSizeF content(GridMetrics::gridWidth(kIconSize, numCols),
                         GridMetrics::gridHeight({false, kIconSize, numRows, 0, 0, 0, 0}));
    // The content is 55 + 3 * 79 = 292 wide and 77 + 2 * 104 = 285 high; without the margins 237
    // by 208 remain.
    const QRectF gridLayer = GridItemFrames::gridLayerFrame(content, {false, 0, 0});
    EXPECT_EQ(gridLayer, QRectF(35, 22, numCols * (kIconSize + 15), numRows * (kIconSize + 40)));

    // Pinned, the bottom margin grows by both extra amounts, 22 + 20 + 4 = 46, and the top one is
    // 27 instead of 55.
    const QRectF pinned = GridItemFrames::gridLayerFrame({292, 200}, {true, 20, 4});
    EXPECT_EQ(pinned, QRectF(35, 46, 237, 200 - 27 - 46));
}

TEST(GridItemFramesTest, iconsFillRowsThenHangUnderTheirDivider)
{
    const QSizeF gridLayer(3 * (kIconSize + 15), 3 * (kIconSize + 40));
    GridItemPlacer placer(gridLayer);
    placer.setShape(3, 3);

    // The Drop Bar section: five items, two rows; the first row 30 points under the layer's top.
    const IconPlacement expected[] = {
        {{0, 218, 64, 64}, true, false}, {{79, 218, 64, 64}, false, false}, {{158, 218, 64, 64}, false, true},
        {{0, 114, 64, 64}, true, false}, {{79, 114, 64, 64}, false, false},
    };
    for (const IconPlacement& icon : expected)
        expectPlacement(placer.placeItem(std::nullopt), icon);
    placer.endSection();
    // Five icons in three columns leave 2 in the last row.
    EXPECT_EQ(placer.numAddedBeforeCategoryChange(), 2);

    // A category under its divider, which hangs 30 points under the last Drop Bar row.
    const DividerPlacement placement = DividerPlacement::of({true, false, false, false});
    // The offset is -30 and the divider 5 thick, so y is 114 - 30 - 5 = 79. The next icon goes to
    // 79 - 30 - 64 = -15, below the layer's origin, because this layer height has no room for a
    // divider.
    const QRectF divider = GridItemFrames::dividerFrame(expected[4].frame, placement.offset, gridLayer.width());
    EXPECT_EQ(divider, QRectF(-20, 79, gridLayer.width() + 25, 5));
    expectPlacement(placer.placeItem(divider), {{0, -15, 64, 64}, true, false});
}

TEST(GridItemFramesTest, dividerMarginsAndOffsets)
{
    const struct
    {
        const char* name;
        DividerPlacement::Input input;
        DividerPlacement placement;
    } cases[] = {
        {"under the collapsed section's + button", {true, true, true, false}, {50, 0}},
        {"under the Drop Bar section", {true, false, false, false}, {50, -30}},
        {"under the Drop Bar section, two-line label", {true, false, true, false}, {63, -43}},
        {"under a category", {false, false, false, false}, {25, -30}},
        {"under a category, two-line label", {false, false, true, false}, {38, -43}},
        {"task progress in a grid without rows", {false, true, false, true}, {25, 0}},
    };
    // A two-line label adds 13 to the margin and lowers the offset by 13, but under the collapsed
    // section's button it changes nothing.
    for (const auto& row : cases)
        EXPECT_EQ(DividerPlacement::of(row.input), row.placement) << row.name;
}

TEST(GridItemFramesTest, framesAroundAnIcon)
{
    const QRectF icon(79, 178, 64, 64);
    EXPECT_EQ(GridItemFrames::labelFrame(icon), QRectF(75, 148, 72, 40));
    EXPECT_EQ(GridItemFrames::dropBarTextFrame(icon), QRectF(79, 158, 64, 84));
    // The highlight runs from the label's bottom to 5 points above the icon: 242 + 5 - 148 = 99.
    EXPECT_EQ(GridItemFrames::highlightFrame(icon), QRectF(74, 148, 74, 99));

    const QRectF divider(-20, 143, 262, 5);
    // The area's top lies 15 points under the divider, so y is 143 - 15 - 90 = 38.
    EXPECT_EQ(GridItemFrames::taskAreaFrame(divider, 237, GridMetrics::taskAreaHeight(55)), QRectF(0, 38, 237, 90));
}

TEST(GridItemFramesTest, toolbarItemsAboveTheGridLayer)
{
    const QSizeF gridLayer(237, 312);
    // Only the separators take the picture's size; the buttons have sizes of their own.
    const QSizeF picture(16, 14);
    using GridItemFrames::ToolbarItem;
    const struct
    {
        ToolbarItem item;
        QRectF frame;
    } cases[] = {
        {ToolbarItem::SpecialActionsToggle, {23, 296, 38, 34}}, {ToolbarItem::PinButton, {158, 298, 38, 34}},
        {ToolbarItem::LeftSeparator, {20, 307, 16, 14}},        {ToolbarItem::RightSeparator, {183, 307, 16, 14}},
        {ToolbarItem::AddActionButton, {-20, 298, 38, 34}},     {ToolbarItem::CloseButton, {-24, 297, 46, 34}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(GridItemFrames::toolbarItemFrame(row.item, gridLayer, picture), row.frame)
            << static_cast<int>(row.item);
}

} // namespace
