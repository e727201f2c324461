/*
 * Checks where badge pictures and key labels fall on an icon, with y pointing up. A badge first
 * gets a layer frame around the icon, then a square inside that layer, and the picture's square
 * must also stay clear of the label. Key labels take a separate path: a box size, then a font size
 * and a frame from it.
 */
#include "grid/geometry/BadgeGeometry.h"

#include <gtest/gtest.h>

namespace {

using BadgeGeometry::Badge;

constexpr int kIconSize = 64;
const QSizeF kIcon(kIconSize, kIconSize);

TEST(BadgeGeometryTest, badgeSquaresAtIconSize64)
{
    const struct
    {
        Badge badge;
        QRectF layer;
        QRectF square;
    } cases[] = {
        {Badge::Plus, {-5, 0, 74, 64}, {56, 2, 16, 16}},
        {Badge::Rename, {-5, 0, 74, 64}, {40, -4, 32, 32}},
        {Badge::QuestionMark, {0, 0, 64, 64}, {16, 16, 32, 32}},
        {Badge::Lock, {0, 0, 64, 64}, {19, 19, 25, 25}},
    };
    for (const auto& row : cases) {
        const QRectF layer = BadgeGeometry::badgeLayerFrame(row.badge, kIcon);
        EXPECT_EQ(layer, row.layer) << static_cast<int>(row.badge);
        // The square is in the layer's own coordinates, hence the layer size: Rename ends at 40 +
        // 32 = 72 of 74 points. Lock's spare 64 - 25 = 39 points halve to 19, as positions are
        // whole points.
        EXPECT_EQ(BadgeGeometry::badgeSquare(row.badge, kIconSize, layer.size()), row.square)
            << static_cast<int>(row.badge);
    }
}

// The label's top lies 10 points above the icon's bottom edge: no picture is drawn below it.
TEST(BadgeGeometryTest, picturesStandAboveTheLabelAtEveryIconSize)
{
    // A picture that would start lower is raised to y = 10, and it shrinks if too little height is
    // left: a 16-point icon leaves 6, so Rename becomes 6 by 6. At 150 the question mark starts at
    // 37 and stays there.
    const struct
    {
        int iconSize;
        Badge badge;
        QRectF picture;
    } cases[] = {
        {16, Badge::Plus, {16, 10, 6, 6}},          {16, Badge::Rename, {17, 10, 6, 6}},
        {16, Badge::QuestionMark, {5, 10, 6, 6}},   {16, Badge::Lock, {5, 10, 6, 6}},
        {32, Badge::Plus, {29, 10, 10, 10}},        {32, Badge::Rename, {24, 10, 16, 16}},
        {32, Badge::QuestionMark, {8, 10, 16, 16}}, {64, Badge::Plus, {56, 10, 16, 16}},
        {64, Badge::Rename, {40, 10, 32, 32}},      {64, Badge::QuestionMark, {16, 16, 32, 32}},
        {90, Badge::Plus, {77, 10, 22, 22}},        {90, Badge::Rename, {53, 10, 45, 45}},
        {90, Badge::Lock, {27, 27, 36, 36}},        {150, Badge::Plus, {127, 10, 34, 34}},
        {150, Badge::Rename, {83, 10, 75, 75}},     {150, Badge::QuestionMark, {37, 37, 75, 75}},
    };
    for (const auto& row : cases) {
        const QSizeF icon(row.iconSize, row.iconSize);
        const QSizeF layer = BadgeGeometry::badgeLayerFrame(row.badge, icon).size();
        EXPECT_EQ(BadgeGeometry::pictureSquare(row.badge, row.iconSize, layer), row.picture)
            << row.iconSize << " " << static_cast<int>(row.badge);
    }
}

TEST(BadgeGeometryTest, keyLabelPositionsForEverySetting)
{
    const QSizeF box = BadgeGeometry::keyLabelSize(kIconSize, false);
    const QSizeF specialBox = BadgeGeometry::keyLabelSize(kIconSize, true);
    // The frames below are worked out from these sizes, so a wrong one ends the test here.
    ASSERT_EQ(box, QSizeF(19, 19));
    ASSERT_EQ(specialBox, QSizeF(32, 19));
    EXPECT_EQ(BadgeGeometry::keyLabelFontSize(box), 19);

    // Frames with the origin at the bottom-left corner, y up.
    const struct
    {
        int position;
        bool special;
        QRectF frame;
    } cases[] = {
        {0, false, {22.5, 22.5, 19, 19}}, // centred
        {1, false, {5, 40, 19, 19}}, // top left
        {2, false, {40, 40, 19, 19}}, // top right
        {3, false, {5, 5, 19, 19}}, // bottom left
        {4, false, {40, 5, 19, 19}}, // bottom right
        {7, false, {22.5, 22.5, 19, 19}}, // unknown values centre
        {3, true, {16, 24.5, 32, 19}}, // special items stay centred, 2 points up
        {0, true, {16, 24.5, 32, 19}},
    };
    for (const auto& row : cases) {
        // Corner settings keep 5 points from the icon's edges, so the top ones have y = 64 - 19 -
        // 5 = 40. Special items ignore the setting: 3 and 0 give the same frame.
        EXPECT_EQ(BadgeGeometry::keyLabelFrame(row.position, row.special, kIcon, row.special ? specialBox : box),
                  row.frame)
            << row.position << (row.special ? " special" : "");
    }
}

} // namespace
