#include "grid/geometry/DropBarTextPile.h"

#include <gtest/gtest.h>

namespace {

struct PileCase
{
    const char* name;
    qsizetype texts;
    int iconSize;
    int cards;
    int step;
    int total;
    int fontPixelSize;
    QSizeF cardSize;
};

class DropBarTextPileTest : public ::testing::TestWithParam<PileCase>
{
};

// The last four texts at most; the more cards, the closer together and the smaller their text; the
// oldest shown card lies up and right, each newer one a step down and left of it.
TEST_P(DropBarTextPileTest, StepsTheCardsAndSizesTheTextByTheirCount)
{
    const PileCase& example = GetParam();
    // A text stack's layer: the icon and 20 points of the label's room below it, cut to whole points.
    const QSizeF layer(example.iconSize + 0.6, example.iconSize + 20.4);
    const DropBarTextPile pile = DropBarTextPile::of(example.texts, example.iconSize, layer);
    EXPECT_EQ(pile.cardCount, example.cards);
    EXPECT_EQ(pile.step, example.step);
    EXPECT_EQ(pile.total, example.total);
    EXPECT_EQ(pile.fontPixelSize, example.fontPixelSize);
    EXPECT_EQ(pile.cardSize, example.cardSize);
    ASSERT_EQ(pile.cardFrames.size(), example.cards);
    for (int index = 0; index < example.cards; ++index) {
        const qreal position = example.total - example.step * index;
        EXPECT_EQ(pile.cardFrames.at(index), QRectF(QPointF(position, position), example.cardSize)) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts,
                         DropBarTextPileTest,
                         ::testing::Values(PileCase {"None", 0, 64, 0, 18, -18, 12, {82, 102}},
                                           PileCase {"One", 1, 64, 1, 16, 0, 12, {64, 84}},
                                           PileCase {"Two", 2, 64, 2, 14, 14, 10, {50, 70}},
                                           PileCase {"Four", 4, 64, 4, 10, 30, 5, {34, 54}},
                                           PileCase {"Six", 6, 64, 4, 10, 30, 5, {34, 54}},
                                           PileCase {"OneLarge", 1, 128, 1, 27, 0, 18, {128, 148}},
                                           PileCase {"ThreeSmall", 3, 40, 3, 8, 16, 5, {24, 44}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
