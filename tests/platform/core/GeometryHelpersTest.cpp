/*
 * Compares the computed distances between point pairs with a small table, exactly and without
 * tolerance, so the rounded square root of two must match to the last bit.
 */
#include "platform/core/GeometryHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryHelpers, DistanceBetweenPointsInSinglePrecision)
{
    const struct
    {
        QPointF from;
        QPointF to;
        float expected;
    } cases[] = {
        {{0, 0}, {3, 4}, 5.0f},
        {{10, 10}, {7, 6}, 5.0f},
        {{1.5, 1.5}, {1.5, 1.5}, 0.0f},
        {{0, 0}, {1, 1}, 1.41421354f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeometryHelpers::distanceBetweenPoints(c.from, c.to), c.expected);
}

} // namespace
