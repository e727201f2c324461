/*
 * Checks the arithmetic behind reordering icons by drag: which index a dropped picture gives, when
 * a press turns into a drag, and which indexes a category accepts. The functions under test are
 * called with plain values, so no window or event loop takes part. Each table row is one case, and
 * its name or values are printed when it fails.
 */
#include "grid/geometry/ReorderIndex.h"

#include <gtest/gtest.h>

namespace {

// A section of five icons in two rows, in Qt's item space (y down): A B C / D E.
const QList<ReorderIndex::Candidate> kSection = {
    {{0, 30, 90, 90}, true, false},  {{105, 30, 90, 90}, false, false}, {{210, 30, 90, 90}, false, true},
    {{0, 160, 90, 90}, true, false}, {{105, 160, 90, 90}, false, true},
};
// With this edge at 320, a picture centred at x 300 still counts as beside C, while one centred at
// 400, whose left side is 347.5, does not.
constexpr qreal kEventsViewRight = 320;

// The floating picture (icon and label) centred on a point.
QRectF pictureAt(qreal x, qreal y)
{
    // Half of 105 by 120 is taken off, so (300, 75) gives x 247.5 to 352.5 and y 15 to 135.
    return {x - 52.5, y - 60, 105, 120};
}

TEST(ReorderIndexTest, newPlaceOfADraggedIcon)
{
    // The index counts places after the dragged icon is taken out: A dropped right of C gives B C
    // A, so 2. A result of -1 means the order stays as it is.
    const struct
    {
        const char* name;
        qsizetype dragged;
        QRectF picture;
        int index;
    } cases[] = {
        {"right of the last icon of a row", 0, pictureAt(300, 75), 2},
        {"left of the first icon of a row", 4, pictureAt(-10, 205), 3},
        {"between two icons, dragged from after them", 2, pictureAt(97, 75), 1},
        {"between two icons, dragged from before them", 0, pictureAt(200, 75), 1},
        {"between the dragged icon and its neighbour", 1, pictureAt(97, 75), -1},
        {"far under the section", 0, pictureAt(150, 600), -1},
        {"right of a row past the events view", 0, pictureAt(400, 75), -1},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ReorderIndex::newIndex(kSection, row.dragged, row.picture, kEventsViewRight), row.index) << row.name;
}

TEST(ReorderIndexTest, aPressBecomesADragAfterTenPoints)
{
    // The straight-line distance decides, and exactly ten is enough: (7, 7) is about 9.9 away, (6,
    // 8) exactly 10.
    const QPointF press(100, 100);
    EXPECT_FALSE(ReorderIndex::startsReorder(press, {109, 100}));
    EXPECT_FALSE(ReorderIndex::startsReorder(press, {107, 107}));
    EXPECT_TRUE(ReorderIndex::startsReorder(press, {106, 108}));
    EXPECT_TRUE(ReorderIndex::startsReorder(press, {100, 90}));
}

TEST(ReorderIndexTest, dropBarItemsStayFirst)
{
    // In category 3 an unpinned icon is accepted from index 2 and a pinned one from 1; category 2
    // accepts 0.
    const struct
    {
        int index;
        int category;
        bool pinned;
        bool allowed;
    } cases[] = {
        {1, 3, false, false}, {2, 3, false, true}, {0, 3, true, false},
        {1, 3, true, true},   {0, 2, false, true}, {-1, 2, false, false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ReorderIndex::isAllowed(row.index, row.category, row.pinned), row.allowed)
            << row.index << " in category " << row.category << (row.pinned ? " pinned" : "");
    }
}

} // namespace
