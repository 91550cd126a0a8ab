#include "core/stats/intervalcells.h"

namespace kazuna {

namespace {
QString never() {
    return QStringLiteral("出現なし");
}

QString drawText(int draw) {
    return QStringLiteral("第%1回").arg(draw);
}

// Counted in draws, not weeks: with two draws a week, a number drawn in the draw before the
// latest is one draw ago, half a week.
QString drawsAgoText(int draws) {
    return QStringLiteral("%1 回前").arg(draws);
}
} // namespace

IntervalCell lastAppearanceCell(int last, int before, int latest, bool drawsAgo) {
    if (last == 0)
        return {never(), IntervalStyle::Never};
    if (latest - last == 0) {
        if (!drawsAgo)
            return {drawText(last), IntervalStyle::Recent};
        const bool twoInARow = before != 0 && last - before == 1;
        return {twoInARow ? QStringLiteral("２連続") : QStringLiteral("今　回"),
                IntervalStyle::Recent};
    }
    return {drawsAgo ? drawsAgoText(latest - last) : drawText(last), IntervalStyle::Normal};
}

IntervalCell earlierAppearanceCell(int before, int latest, bool drawsAgo) {
    if (before == 0)
        return {never(), IntervalStyle::Never};
    const IntervalStyle style =
        latest - before == 1 ? IntervalStyle::Recent : IntervalStyle::Normal;
    return {drawsAgo ? drawsAgoText(latest - before) : drawText(before), style};
}

} // namespace kazuna
