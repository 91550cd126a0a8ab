/*
 * Draws quick-pick patterns from an external uniform source and keeps up to five sorted patterns
 * in a ring for the lucky-number sheet. drawNext fills m_drawn one number at a time, and collect
 * moves m_drawn into the slot at m_counter and clears it.
 */
#include "core/purchases/quickpick.h"

#include "core/common/textrules.h"

#include <algorithm>
#include <cmath>

namespace kazuna {

int QuickPick::drawNext(const Uniform& uniform) {
    if (m_drawn.size() >= MainNumberCount)
        return 0;
    // With at most five numbers taken a repeat this long never happens with a working
    // generator; a broken one must not hang the window.
    constexpr int MaxTries = 1000;
    int candidate = 0;
    int tries = 0;
    do {
        const double u = uniform();
        // u = 0 gives 1 and u = 0.999 gives floor(43.957) = 43. The clamp keeps values from
        // outside [0, 1) within 1..43.
        candidate =
            std::clamp(static_cast<int>(std::floor(u * HighestNumber + 1)), 1, HighestNumber);
    } while (m_drawn.contains(candidate) && ++tries < MaxTries);
    // After MaxTries repeats, the lowest number not yet drawn is taken instead. For example, with
    // {1, 2} drawn, 3 is taken.
    for (int n = 1; m_drawn.contains(candidate); ++n)
        candidate = n;
    m_drawn.append(candidate);
    return candidate;
}

void QuickPick::collect() {
    QList<int> sorted = m_drawn;
    std::sort(sorted.begin(), sorted.end());
    Pattern& target = m_collection[m_counter];
    for (int i = 0; i < MainNumberCount; ++i)
        target[i] = i < sorted.size() ? QString::number(sorted[i]) : QString();
    m_drawn.clear();
    m_counter = (m_counter + 1) % PatternCount;
}

QList<QuickPick::Pattern> QuickPick::collected() const {
    QList<Pattern> out;
    for (const Pattern& p : m_collection) {
        // The list stops at the first slot that was never filled. After the counter wraps, all
        // five slots are returned.
        if (p[0].isEmpty())
            break;
        out.append(p);
    }
    return out;
}

QString luckyLine(const QuickPick::Pattern& pattern) {
    QStringList numbers;
    for (const QString& n : pattern)
        numbers.append(twoDigit(n));
    return numbers.join(QStringLiteral(" , "));
}

} // namespace kazuna
