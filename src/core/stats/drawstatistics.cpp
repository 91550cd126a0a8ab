#include "core/stats/drawstatistics.h"

#include <algorithm>

namespace kazuna {

namespace {
// The number whose decimal text the field is exactly, else 0. The test is on the text: the
// statistics count what the file says, and only plain "1".."43" is a number there.
int exactNumber(const QString& text) {
    const qsizetype n = text.size();
    if (n < 1 || n > 2)
        return 0;
    const char16_t first = text.at(0).unicode();
    if (first < u'1' || first > u'9')
        return 0;
    int value = first - u'0';
    if (n == 2) {
        const char16_t second = text.at(1).unicode();
        if (second < u'0' || second > u'9')
            return 0;
        value = value * 10 + (second - u'0');
    }
    return value <= HighestNumber ? value : 0;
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
            const int n = exactNumber(table[r].field(f));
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
