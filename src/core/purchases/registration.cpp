/*
 * Checks the purchase window's entries before a card is registered, and derives the draw-span
 * text. checkEntries asks its questions in a fixed order: book full, no draw, line A open, then a
 * repeated number. The duplicate search runs on cardFromEntries, so lists without a choice (-1)
 * count as empty places there.
 */
#include "core/purchases/registration.h"

#include "core/common/textrules.h"

#include <algorithm>
#include <limits>

namespace kazuna {

namespace {
qint64 plus(qint64 a, qint64 b) {
    qint64 r = 0;
    // The addition saturates at the largest qint64 value instead of wrapping.
    return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<qint64>::max() : r;
}
} // namespace

int firstRepeatedField(const PurchaseCard& entries, const std::function<void()>& between) {
    const PurchaseCard card = cardFromEntries(entries);
    for (int k = 1; k <= CardLineCount; ++k) {
        const CardLine line = card.line(k);
        const auto& n = line.numbers;
        // An unfinished line ends the search for all following lines too, even if a later line is
        // complete.
        if (std::find(n.begin(), n.end(), 0) != n.end())
            return 0; // an unfinished line ends the check
        for (int i = 0; i < MainNumberCount - 1; ++i) {
            for (int j = i + 1; j < MainNumberCount; ++j) {
                // This runs before each of the 15 pair comparisons of a line.
                if (between)
                    between();
                if (n[i] == n[j])
                    return PurchaseCard::firstFieldOf(k) + i;
            }
        }
    }
    return 0;
}

EntryCheck checkEntries(const PurchaseCard& entries, bool drawTyped, bool newCard, bool bookFull,
                        const std::function<void()>& between) {
    if (newCard && bookFull)
        return {EntryProblem::BookFull, 0};
    if (!drawTyped)
        return {EntryProblem::NoDraw, 0};
    const CardLine first = entries.line(1);
    // Line A is checked on the raw entries. The test n <= 0 catches both -1 (no choice) and 0.
    if (std::any_of(first.numbers.begin(), first.numbers.end(), [](qint64 n) { return n <= 0; }))
        return {EntryProblem::FirstLineOpen, 0};
    if (const int field = firstRepeatedField(entries, between))
        return {EntryProblem::RepeatedNumber, field};
    return {};
}

PurchaseCard cardFromEntries(const PurchaseCard& entries) {
    PurchaseCard card = entries;
    // The draw and card-number fields keep negative values. Every other field below 0 becomes 0.
    for (int f = 1; f <= PurchaseCard::FieldCount; ++f)
        if (f != PurchaseCard::Draw && f != PurchaseCard::Number)
            card.field(f) = std::max<qint64>(card.field(f), 0);
    return card;
}

QString drawSpanText(const QString& typed, int drawsPosition) {
    // A negative position counts as a single draw.
    const int extra = std::max(drawsPosition, 0);
    if (extra == 0)
        return QStringLiteral("回");
    // Without a draw number there is no last draw to name.
    const QString number = typed.trimmed();
    // For example, "120" with draws position 2 (three draws) gives "120" + 2, so the text names
    // 122 as the last draw.
    const QString last =
        number.isEmpty() ? QString() : QString::number(plus(leadingInteger(number), extra));
    return QStringLiteral("回から ") + last + QStringLiteral("回まで");
}

bool isDrawDigits(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only ASCII digits pass. Blanks between digits are rejected, because trimmed removes blanks
    // only at the ends.
    return std::all_of(t.begin(), t.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace kazuna
