/*
 * Runs RoundOrder::of over one full cycle of rounds and tallies where each program stands and
 * which program it directly follows. Both tallies must come out complete and even, so that no
 * program gains from its position or its neighbour. The cycle may begin at a round that is not a
 * multiple of its length, so the order has to repeat evenly from there too.
 */
#include "RoundOrder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <utility>

namespace {

// Programs counts with an even and an odd cycle, and first rounds inside a cycle as well as at its
// start: a benchmark's warm-up rounds move where its measured rounds begin.
class RoundOrderCases : public ::testing::TestWithParam<std::pair<std::size_t, std::size_t>>
{
};

TEST_P(RoundOrderCases, OneCycleStartsEveryProgramOnceARoundAndEvensOutPositionsAndNeighbours)
{
    const auto [count, firstRound] = GetParam();
    const std::size_t cycle = RoundOrder::cycle(count);
    std::map<std::pair<std::size_t, std::size_t>, int> follows;
    std::map<std::pair<std::size_t, std::size_t>, int> positions;
    // The window is exactly one cycle long wherever it starts; a longer or shorter one would leave
    // some counts uneven.
    for (std::size_t round = firstRound; round < firstRound + cycle; ++round) {
        const std::vector<std::size_t> order = RoundOrder::of(count, round);
        std::vector<std::size_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::size_t> all(count);
        std::iota(all.begin(), all.end(), 0);
        ASSERT_EQ(sorted, all) << "round " << round;
        for (std::size_t position = 0; position < count; ++position) {
            ++positions[{order[position], position}];
            if (position > 0)
                ++follows[{order[position - 1], order[position]}];
        }
    }
    // Every program stands in every position, and follows every other program, equally often.
    EXPECT_EQ(positions.size(), count * count);
    // A cycle fills cycle * count places, spread over count * count pairs, which leaves cycle /
    // count for each. Pairs that never occur are absent from the map, so only the size check above
    // catches them.
    for (const auto& [place, times] : positions)
        EXPECT_EQ(times, static_cast<int>(cycle / count)) << place.first << " at " << place.second;
    // With one program there are no neighbours: the map stays empty and 1 * 0 is 0.
    EXPECT_EQ(follows.size(), count * (count - 1));
    for (const auto& [pair, times] : follows)
        EXPECT_EQ(times, static_cast<int>(cycle / count)) << pair.second << " after " << pair.first;
}

INSTANTIATE_TEST_SUITE_P(Counts,
                         RoundOrderCases,
                         ::testing::Values(std::pair<std::size_t, std::size_t> {1, 0},
                                           std::pair<std::size_t, std::size_t> {2, 0},
                                           std::pair<std::size_t, std::size_t> {2, 5},
                                           std::pair<std::size_t, std::size_t> {3, 2},
                                           std::pair<std::size_t, std::size_t> {4, 20},
                                           std::pair<std::size_t, std::size_t> {5, 3},
                                           std::pair<std::size_t, std::size_t> {6, 1}));

TEST(RoundOrder, NoProgramsGiveAnEmptyOrder)
{
    EXPECT_TRUE(RoundOrder::of(0, 3).empty());
}

} // namespace
