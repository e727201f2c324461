#include "RoundOrder.h"

#include <algorithm>

std::size_t RoundOrder::cycle(std::size_t count)
{
    return count % 2 == 0 ? count : 2 * count;
}

std::vector<std::size_t> RoundOrder::of(std::size_t count, std::size_t round)
{
    if (count == 0)
        return {};
    // The first row runs 0, 1, n-1, 2, n-2, ...; row r adds r to each index. With an odd count every
    // pair follows in one direction only, so the second n rows are the first n reversed.
    std::vector<std::size_t> order {0};
    std::size_t low = 1;
    std::size_t high = count - 1;
    while (order.size() < count)
        order.push_back(order.size() % 2 == 1 ? low++ : high--);
    const std::size_t row = round % cycle(count);
    for (std::size_t& index : order)
        index = (index + row) % count;
    if (row >= count)
        std::reverse(order.begin(), order.end());
    return order;
}
