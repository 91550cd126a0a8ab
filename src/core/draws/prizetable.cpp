#include "core/draws/prizetable.h"

#include "core/common/textrules.h"

#include <cmath>
#include <limits>

namespace kazuna {

QString groupedNumber(qint64 value) {
    // The magnitude as unsigned, so the most negative value does not overflow.
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

ReadStatus PrizeTable::load(const QString& path) {
    m_fields.clear();
    TextRead file = readDataText(path);
    m_text = std::move(file.text);
    m_detail = file.detail;
    m_line = file.line;
    if (file.status != ReadStatus::Ok)
        return file.status;
    m_fields.reserve(static_cast<std::size_t>(mostRecords(m_text, FieldCount)) * FieldCount);
    const QChar* const base = m_text.constData();
    // Every amount is a number; the records from the first one that is not are left out.
    qsizetype damageAt = -1;
    const ReadStatus status =
        scanRecords(m_text, FieldCount, [&](std::span<const QStringView> fields) {
            if (damageAt >= 0)
                return;
            for (QStringView f : fields) {
                if (!isNumberField(f)) {
                    damageAt = f.data() - base;
                    return;
                }
            }
            for (QStringView f : fields)
                m_fields.push_back({quint32(f.data() - base), quint32(f.size())});
        });
    if (damageAt < 0)
        return status;
    m_line = lineOf(m_text, damageAt);
    return ReadStatus::Damaged;
}

void PrizeTable::setRecords(const QList<Record>& records) {
    m_text.clear();
    m_fields.clear();
    for (const Record& record : records) {
        for (int f = 0; f < FieldCount; ++f) {
            const QString field = f < record.size() ? record[f] : QString();
            m_fields.push_back({quint32(m_text.size()), quint32(field.size())});
            m_text += field;
        }
    }
}

QString PrizeTable::field(qint64 draw, int f) const {
    if (!has(draw) || f < 1 || f > FieldCount)
        return {};
    const Span& span = m_fields[std::size_t(draw - 1) * FieldCount + std::size_t(f - 1)];
    return m_text.mid(span.start, span.length);
}

qint64 PrizeTable::amount(const QString& field) {
    bool whole = false;
    const qint64 exact = field.trimmed().toLongLong(&whole);
    if (whole)
        return exact;
    const double v = std::round(leadingNumber(field));
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

qint64 PrizeTable::amountAt(qint64 draw, int f) const {
    if (!has(draw) || f < 1 || f > FieldCount)
        return 0;
    const Span& span = m_fields[std::size_t(draw - 1) * FieldCount + std::size_t(f - 1)];
    const QStringView text = QStringView(m_text).sliced(span.start, span.length).trimmed();
    // Plain digits, as the file nearly always holds, are taken as they are.
    if (const std::optional<qint64> plain = plainDigits(text))
        return *plain;
    return amount(field(draw, f));
}

QString PrizeTable::shownText(const QString& field, int f) {
    if (leadingNumber(field) != 0)
        return groupedNumber(amount(field));
    return f == CarryOver ? QStringLiteral("0") : QStringLiteral("該当なし");
}

} // namespace kazuna
