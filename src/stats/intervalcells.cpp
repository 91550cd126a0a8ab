/*
 * Turns a number's most recent and earlier appearances into the text and style of an
 * interval-table cell. Both appearances are given as draw numbers, with 0 meaning none. The cell
 * shows either a draw number or the weeks back from the latest draw.
 */
#include "intervalcells.h"

namespace kazuna {

namespace {
QString never() {
    return QStringLiteral("出現なし");
}

QString drawText(int draw) {
    return QStringLiteral("第%1回").arg(draw);
}

QString weeksText(int weeks) {
    return QStringLiteral("%1 週前").arg(weeks);
}
} // namespace

IntervalCell lastAppearanceCell(int last, int before, int latest, bool weeks) {
    if (last == 0)
        return {never(), IntervalStyle::Never};
    if (latest - last == 0) {
        if (!weeks)
            return {drawText(last), IntervalStyle::Recent};
        // Two in a row when the earlier appearance was the draw just before, for example last 120
        // and before 119.
        const bool twoInARow = before != 0 && last - before == 1;
        return {twoInARow ? QStringLiteral("２連続") : QStringLiteral("今　回"),
                IntervalStyle::Recent};
    }
    return {weeks ? weeksText(latest - last) : drawText(last), IntervalStyle::Normal};
}

IntervalCell earlierAppearanceCell(int before, int latest, bool weeks) {
    if (before == 0)
        return {never(), IntervalStyle::Never};
    const IntervalStyle style =
        latest - before == 1 ? IntervalStyle::Recent : IntervalStyle::Normal;
    return {weeks ? weeksText(latest - before) : drawText(before), style};
}

} // namespace kazuna
