#pragma once

#include "core/common/loto6.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace kazuna {

// The quick pick of the main window: patterns of six different numbers from 1 to 43, drawn one
// number at a time, and the last five patterns kept in ascending order for the lucky-number
// sheet. The random values come from outside, so the drawing can be replayed.
class QuickPick {
public:
    static constexpr int PatternCount = 5;
    // A collected pattern: the numbers as decimal text, ascending; empty texts while not drawn.
    using Pattern = std::array<QString, MainNumberCount>;
    // Uniform values in [0, 1).
    using Uniform = std::function<double()>;

    // Forgets the pattern being drawn.
    void startPattern() { m_drawn.clear(); }
    // Draws the next number of the pattern: floor(u × 43 + 1), drawn again while it is already in
    // the pattern. Returns it; 0 once the pattern is complete.
    int drawNext(const Uniform& uniform);
    // The numbers of the pattern being drawn, in drawing order.
    const QList<int>& drawn() const { return m_drawn; }

    // Puts the drawn pattern, sorted ascending, into the collection at the pattern counter and
    // advances the counter; after the fifth pattern it starts again at the first.
    void collect();
    int counter() const { return m_counter; }
    void resetCounter() { m_counter = 0; }

    const std::array<Pattern, PatternCount>& collection() const { return m_collection; }
    // The collected patterns in collection order, up to the first one not drawn yet.
    QList<Pattern> collected() const;

private:
    QList<int> m_drawn;
    int m_counter = 0;
    std::array<Pattern, PatternCount> m_collection;
};

// A pattern as the sheet shows it: the six numbers by the two-digit rule, separated by " , ".
QString luckyLine(const QuickPick::Pattern& pattern);

} // namespace kazuna
