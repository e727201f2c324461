#pragma once

#include <cstddef>
#include <vector>

// The order in which one round of a benchmark starts its programs. A program runs slower right after
// a heavy one than after a light one, so no program may follow one neighbour more often than another.
// The orders are the rows of a Williams design: over any run of n rounds for n programs (2n rounds when
// n is odd), each program starts right after each other program equally often.
namespace RoundOrder {

// The indices 0 to count - 1 in the order round number `round` starts them.
std::vector<std::size_t> of(std::size_t count, std::size_t round);

// How many rounds make the orders even out: a benchmark's measured rounds are a multiple of this.
std::size_t cycle(std::size_t count);

} // namespace RoundOrder
