/*
 * Holds the 14 prize fields of each draw in one flat array of 64-bit values, FieldCount per draw.
 * Texts that are not plain numbers are kept in a separate list, and the array refers to them by
 * negative values. load tries the fast reader for plain numeric records first. If that fails, it
 * falls back to the general text reader, which keeps the records before the first field that is
 * not a number. field and amountAt use the same index arithmetic, and amount and shownText turn a
 * field's text into a whole number or into the window's text.
 */
#include "core/draws/prizetable.h"

#include "core/common/textrules.h"

#include <cmath>
#include <limits>

namespace kazuna {

QString groupedNumber(qint64 value) {
    // The magnitude as unsigned, so the most negative value does not overflow.
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    // Commas are inserted from the right: "1884619690" (10 digits) gets commas at 7, 4 and 1,
    // giving "1,884,619,690". With 3 or fewer digits the loop never runs, so there is no leading
    // comma.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

void PrizeTable::clear() {
    m_values.clear();
    m_texts.clear();
    m_detail.clear();
    m_line = 0;
}

void PrizeTable::appendField(QStringView text) {
    const std::optional<qint64> plain = plainDigits(text);
    // A plain number with a leading zero, such as "007", goes to the text list, because its number
    // would give back "7" and field() must return the file's text exactly.
    if (plain && (text.size() == 1 || text[0] != u'0')) {
        m_values.push_back(*plain);
    } else {
        m_texts.append(text.toString());
        // The first text gets -1 and the second -2, that is -(index + 1), so 0 and every positive
        // value stay free for numbers.
        m_values.push_back(-qint64(m_texts.size()));
    }
}

ReadStatus PrizeTable::load(const QString& path) {
    clear();
    DataRead file = readDataBytes(path, false);
    m_detail = file.detail;
    m_line = file.line;
    if (file.status != ReadStatus::Ok)
        return file.status;
    // The reserve is sized for one record per line end plus one, which covers a last line without
    // a line break.
    m_values.reserve(std::size_t(lineEnds(file.bytes) + 1) * FieldCount);
    const bool plain = readPlainRecords(file.bytes, FieldCount, [&](const qint64* v) {
        m_values.insert(m_values.end(), v, v + FieldCount);
        return true;
    });
    if (plain)
        return ReadStatus::Ok;

    // Not as our saves write it: the general reader, with every rule.
    m_values.clear();
    // The status is checked again after checkDataContent. The values from the fast path were
    // dropped, so the general reader starts from an empty table.
    checkDataContent(file);
    m_line = file.line;
    if (file.status != ReadStatus::Ok)
        return file.status;
    const QString text = file.text();
    // Every amount is a number; the records from the first one that is not are left out.
    qsizetype damageAt = -1;
    const ReadStatus status =
        scanRecords(text, FieldCount, [&](std::span<const QStringView> fields) {
            // Once a bad field has been seen, every later record is skipped, so the table ends
            // with the last whole record before the damage.
            if (damageAt >= 0)
                return;
            for (QStringView f : fields) {
                if (!isNumberField(f)) {
                    damageAt = f.data() - text.constData();
                    return;
                }
            }
            for (QStringView f : fields)
                appendField(f);
        });
    // When every field is a number, the reader's own status is passed through.
    if (damageAt < 0)
        return status;
    m_line = lineOf(text, damageAt);
    return ReadStatus::Damaged;
}

void PrizeTable::setRecords(const QList<Record>& records) {
    clear();
    m_values.reserve(std::size_t(records.size()) * FieldCount);
    for (const Record& record : records)
        for (int f = 0; f < FieldCount; ++f)
            appendField(f < record.size() ? QStringView(record[f]) : QStringView());
}

QString PrizeTable::field(qint64 draw, int f) const {
    if (!has(draw) || f < 1 || f > FieldCount)
        return {};
    // Draw 2, field 3 sits at (2 - 1) * 14 + (3 - 1) = 16.
    const qint64 v = m_values[std::size_t(draw - 1) * FieldCount + std::size_t(f - 1)];
    return v >= 0 ? QString::number(v) : m_texts[-v - 1];
}

qint64 PrizeTable::amount(const QString& field) {
    bool whole = false;
    // A plain whole number is taken exactly, including values above 2^53 that a double would
    // round.
    const qint64 exact = field.trimmed().toLongLong(&whole);
    if (whole)
        return exact;
    const double v = std::round(leadingNumber(field));
    // 9.2e18 lies just under the qint64 limit of about 9.22e18. Rounded values beyond it are
    // clamped rather than cast.
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

qint64 PrizeTable::amountAt(qint64 draw, int f) const {
    if (!has(draw) || f < 1 || f > FieldCount)
        return 0;
    const qint64 v = m_values[std::size_t(draw - 1) * FieldCount + std::size_t(f - 1)];
    // A stored number is returned directly, without building a QString.
    return v >= 0 ? v : amount(m_texts[-v - 1]);
}

QString PrizeTable::shownText(const QString& field, int f) {
    // The choice goes by leadingNumber, so any field whose leading number is 0 gets the no-winner
    // text or "0".
    if (leadingNumber(field) != 0)
        return groupedNumber(amount(field));
    return f == CarryOver ? QStringLiteral("0") : QStringLiteral("該当なし");
}

} // namespace kazuna
