/*
 * Converts purchase cards and their check results between file records and fixed arrays of 64-bit
 * fields, and derives a card's lines, price and display texts from those fields. Both record types
 * go through recordOf and fillFrom: each field is written as decimal text and read back with
 * leadingInteger. Short records are padded with 0. amount chains linesUsed, units and draws into
 * purchaseAmount, whose multiplication saturates instead of overflowing. printNumbers walks the
 * lines A to E and stops at the first empty place.
 */
#include "core/purchases/purchasecard.h"

#include "core/common/textrules.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kazuna {

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

// Values come from files a user may have edited; arithmetic on them must not overflow.
qint64 plusOne(qint64 v) {
    // Stored positions are 0-based, so adding 1 gives the count (UnitsPos 0 means 1 unit). At Max
    // the value stays Max instead of wrapping.
    return v == Max ? Max : v + 1;
}

// On overflow the result saturates by sign: Max × 2 gives Max, Max × -2 gives Min.
qint64 times(qint64 a, qint64 b) {
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? Min : Max;
    return r;
}

// Fields are written in array order, so field n becomes column n of the record.
template <std::size_t N> Record recordOf(const std::array<qint64, N>& fields) {
    Record r;
    r.reserve(N);
    for (qint64 v : fields)
        r.append(QString::number(v));
    return r;
}

// Fields past the end of the record become 0. Extra record entries are ignored.
template <std::size_t N> void fillFrom(std::array<qint64, N>& fields, const Record& record) {
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = i < static_cast<std::size_t>(record.size()) ? leadingInteger(record[i]) : 0;
}

} // namespace

bool CardLine::complete() const {
    // Only 0 counts as empty, so a negative number from a damaged file counts as set.
    return std::none_of(numbers.begin(), numbers.end(), [](qint64 n) { return n == 0; });
}

// MainNumberCount passes of neighbour swaps are enough for a full bubble sort. For example,
// {5,0,3,…} ends with 0 in front.
void CardLine::sort() {
    for (int pass = 0; pass < MainNumberCount; ++pass)
        for (int i = 0; i + 1 < MainNumberCount; ++i)
            if (numbers[i + 1] < numbers[i])
                std::swap(numbers[i], numbers[i + 1]);
}

// For k = 1 (line A) this reads fields 6..11, which are array indices 5..10.
CardLine PurchaseCard::line(int k) const {
    CardLine l;
    for (int i = 0; i < MainNumberCount; ++i)
        l.numbers[i] = field(firstFieldOf(k) + i);
    return l;
}

void PurchaseCard::setLine(int k, const CardLine& l) {
    for (int i = 0; i < MainNumberCount; ++i)
        field(firstFieldOf(k) + i) = l.numbers[i];
}

// Empty lines before the last used line still count. If only line C has a first number, the result
// is 3.
int PurchaseCard::linesUsed() const {
    for (int k = CardLineCount; k >= 1; --k)
        if (field(firstFieldOf(k)) != 0)
            return k;
    return 0;
}

qint64 PurchaseCard::units() const {
    return plusOne(field(UnitsPos));
}

qint64 PurchaseCard::draws() const {
    return plusOne(field(DrawsPos));
}

qint64 PurchaseCard::amount() const {
    // For example, 2 lines with UnitsPos 1 and DrawsPos 0 give LinePrice × 2 × 2 × 1.
    return purchaseAmount(linesUsed(), units(), draws());
}

qint64 purchaseAmount(qint64 lines, qint64 units, qint64 draws) {
    return times(times(times(LinePrice, lines), units), draws);
}

Record PurchaseCard::toRecord() const {
    return recordOf(fields);
}

PurchaseCard PurchaseCard::fromRecord(const Record& record) {
    PurchaseCard c;
    fillFrom(c.fields, record);
    return c;
}

Record CardResult::toRecord() const {
    return recordOf(fields);
}

CardResult CardResult::fromRecord(const Record& record) {
    CardResult r;
    fillFrom(r.fields, record);
    return r;
}

// Codes 1..5 share the red colour. Code 0 is grey, and code 6 and unknown codes use the button
// text colour.
ResultLook resultLook(qint64 code) {
    using C = ResultLook::Colour;
    switch (code) {
    case 0:
        return {QStringLiteral("未照会"), C::Grey};
    case 1:
        return {QStringLiteral("１　等"), C::Red};
    case 2:
        return {QStringLiteral("２　等"), C::Red};
    case 3:
        return {QStringLiteral("３　等"), C::Red};
    case 4:
        return {QStringLiteral("４　等"), C::Red};
    case 5:
        return {QStringLiteral("５　等"), C::Red};
    case 6:
        return {QStringLiteral("ハズレ"), C::ButtonText};
    default:
        // Only a damaged file holds other codes.
        return {QStringLiteral("---"), C::ButtonText};
    }
}

// Every place is first filled with "0", so places after the stop keep "0". If line A's third
// number is 0, linesUsed becomes 0, even though A's first two numbers were written.
PrintNumbers printNumbers(const PurchaseCard& card) {
    PrintNumbers p;
    for (auto& line : p.text)
        line.fill(QStringLiteral("0"));
    for (int k = 1; k <= CardLineCount; ++k) {
        const CardLine line = card.line(k);
        for (int i = 0; i < MainNumberCount; ++i) {
            const qint64 n = line.numbers[i];
            if (n == 0) {
                p.linesUsed = k - 1;
                return p;
            }
            // Only 1..9 go through twoDigit. Other values, including negatives and 0-free larger
            // numbers, are written as plain decimal.
            p.text[k - 1][i] =
                n >= 1 && n <= 9 ? twoDigit(static_cast<int>(n)) : QString::number(n);
        }
    }
    return p;
}

QString amountText(qint64 yen) {
    return yenCurrency(yen) + QStringLiteral(".-");
}

QString cardNumberText(int index) {
    return QStringLiteral("No.　") + QString::number(index);
}

QString cardCounterText(int count) {
    return QStringLiteral("（登録件数：　") + QString::number(count) + QStringLiteral("　）");
}

} // namespace kazuna
