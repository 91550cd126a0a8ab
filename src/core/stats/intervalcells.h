#pragma once

#include <QString>

namespace kazuna {

// How an interval cell is coloured: a number never drawn, one drawn in the latest draw (or in
// each of the last two), and all others.
enum class IntervalStyle { Never, Recent, Normal };

struct IntervalCell {
    QString text;
    IntervalStyle style;
    bool operator==(const IntervalCell&) const = default;
};

// The cell of a number's last appearance `last` and the one before it, `before` (0 = none), with
// `latest` the newest draw counted. `drawsAgo` shows how many draws
// ago (and marks for the latest draw) instead of draw numbers.
IntervalCell lastAppearanceCell(int last, int before, int latest, bool drawsAgo);
IntervalCell earlierAppearanceCell(int before, int latest, bool drawsAgo);

} // namespace kazuna
