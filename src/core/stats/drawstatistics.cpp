#include "core/stats/drawstatistics.h"

#include <algorithm>

namespace kazuna {

namespace {
// The number whose decimal text field f is exactly, else 0. The test is on the text: the
// statistics count what the file says, and only plain "1".."43" is a number there.
int exactNumber(const DrawRecord& record, int f) {
    const qint64 value = record.plainValue(f);
    return value >= 1 && value <= HighestNumber ? int(value) : 0;
}
} // namespace

int statisticsFirstDraw(int drawCount, bool recentOnly, int recentCount) {
    if (!recentOnly)
        return 1;
    return std::max(1, drawCount - recentCount + 1);
}

DrawStatistics computeDrawStatistics(const DrawTable& table, int first, int last, bool withBonus) {
    DrawStatistics s;
    first = std::max(first, 1);
    last = std::min(last, table.slotCount());
    const int lastField = withBonus ? 9 : 8;
    for (int r = first; r <= last; ++r) {
        // A number written twice in one draw still counts once for it.
        std::array<bool, HighestNumber + 1> hit{};
        for (int f = 3; f <= lastField; ++f) {
            const int n = exactNumber(table[r], f);
            if (n == 0 || hit[n])
                continue;
            hit[n] = true;
            ++s.appearances[n];
            s.seenBefore[n] = s.lastSeen[n];
            s.lastSeen[n] = r;
        }
    }
    for (int n = 1; n <= HighestNumber; ++n)
        s.mostAppearances = std::max(s.mostAppearances, s.appearances[n]);
    return s;
}

} // namespace kazuna
