/*
 * Reads the prize file into records addressed by draw and field, and turns prize fields into yen
 * amounts and display text with thousands separators. load replaces the table and keeps the read
 * detail, field gives out-of-range requests as empty text, and amount and shownText interpret one
 * field's text.
 */
#include "prizetable.h"

#include "textrules.h"

#include <cmath>
#include <limits>

namespace kazuna {

QString groupedNumber(qint64 value) {
    // The magnitude as unsigned, so the most negative value does not overflow.
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    // Commas go in from the right every three digits: "1234567" first becomes "1234,567", then
    // "1,234,567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

ReadStatus PrizeTable::load(const QString& path) {
    RecordRead read = readRecords(path, FieldCount);
    m_records = std::move(read.records);
    m_detail = read.detail;
    return read.status;
}

QString PrizeTable::field(qint64 draw, int f) const {
    if (!has(draw) || f < 1 || f > FieldCount)
        return {};
    // Both the draw number and the field number are 1-based; has(draw) guards the row and the
    // check above guards the column.
    return m_records[draw - 1][f - 1];
}

qint64 PrizeTable::amount(const QString& field) {
    bool whole = false;
    // Plain whole-number text is taken exactly; anything else falls back to the leading number,
    // rounded.
    const qint64 exact = field.trimmed().toLongLong(&whole);
    if (whole)
        return exact;
    const double v = std::round(leadingNumber(field));
    // Doubles beyond about ±9.2e18 are clamped, because converting a double outside qint64's range
    // to qint64 is undefined behaviour.
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

QString PrizeTable::shownText(const QString& field, int f) {
    // A leading number of zero, or text with no number, counts as nothing paid: it shows as "該当なし"
    // (none), except that a carry-over shows as "0".
    if (leadingNumber(field) != 0)
        return groupedNumber(amount(field));
    return f == CarryOver ? QStringLiteral("0") : QStringLiteral("該当なし");
}

} // namespace kazuna
