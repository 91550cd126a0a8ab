#pragma once

#include "core/draws/drawtable.h"

#include <array>

namespace kazuna {

// Per number 1..43: in how many draws of a range it appeared, and the draws of its last and
// second-to-last appearance there. Index 0 of each array is unused, so a number is its own index.
struct DrawStatistics {
    std::array<int, HighestNumber + 1> appearances{};
    std::array<int, HighestNumber + 1> lastSeen{};   // 0 = not in the range
    std::array<int, HighestNumber + 1> seenBefore{}; // the appearance before lastSeen; 0 = none
    // The largest count, at least 1: the bar chart divides by it.
    int mostAppearances = 1;
};

// The first draw counted: the last `recentCount` draws up to `drawCount` when only recent draws
// count, else draw 1. Never below 1, since the table has no draw 0; a window of 0 draws gives a
// first draw after `drawCount`, an empty range.
int statisticsFirstDraw(int drawCount, bool recentOnly, int recentCount);

// Counts draws first..last of the table. A draw is a hit for N when one of its main-number
// fields (and its bonus field, with `withBonus`) reads exactly N's decimal text ("7", never "07"
// or " 7"); a draw counts once per number however many of its fields match.
DrawStatistics computeDrawStatistics(const DrawTable& table, int first, int last, bool withBonus);

} // namespace kazuna
