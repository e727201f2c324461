/*
 * Checks which clue decides the item's frame: the tray geometry comes before the last click, the
 * click before the pointer's position, and with none of them a made-up place is used.
 */
#include "grid/tray/StatusItemFrame.h"

#include <gtest/gtest.h>

namespace {

// A primary screen of 1920 by 1080: in the grid's space y = 1080 − Qt's y.
const YUpSpace kSpace(QRectF(0, 0, 1920, 1080));
const QRectF kScreen(0, 0, 1920, 1080);

struct FrameCase
{
    const char* name;
    StatusItemClues clues;
    QRectF expected;
};

class StatusItemFrameTest : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(StatusItemFrameTest, TakesTheBestClue)
{
    EXPECT_EQ(StatusItemFrame::frameOnScreen(GetParam().clues, kSpace, kScreen), GetParam().expected);
}

// A point becomes the centre of a 26 by 22 item: the click (1713, 11) gives x = 1713 − 13 = 1700
// and y = 1080 − 11 − 11 = 1058.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    StatusItemFrameTest,
    ::testing::Values(
        FrameCase {"TrayGeometry", {QRect(1700, 0, 24, 24), QPoint(10, 10), QPoint(20, 20)}, {1700, 1056, 24, 24}},
        FrameCase {
            "EmptyTrayGeometryFallsToTheClick", {QRect(), QPoint(1713, 11), QPoint(20, 20)}, {1700, 1058, 26, 22}},
        FrameCase {"LastClick", {std::nullopt, QPoint(1713, 11), QPoint(20, 20)}, {1700, 1058, 26, 22}},
        FrameCase {"PointerAtActivation", {std::nullopt, std::nullopt, QPoint(113, 1069)}, {100, 0, 26, 22}},
        FrameCase {"Invented", {}, {1420, 1080, 26, 22}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

} // namespace
