#include "core/check/cardcheck.h"

#include "core/common/textrules.h"

#include <algorithm>

namespace kazuna {

namespace {

// A draw's numbers as a chosen number compares with them. The draw file is compared as text,
// the way a typed line is, and a chosen number is its plain decimal text: so a field equals a
// chosen number only when its text (blanks aside) is that plain decimal. Such a field is kept
// as its value, any other (a padded "05", a sign, a letter) as -1, which no chosen number is.
// Numbers rather than texts: checking every card makes millions of these comparisons.
qint64 comparable(const QString& field) {
    const QStringView text = QStringView(field).trimmed();
    if (text.isEmpty() || text[0] == u'0')
        return -1;
    if (text.size() > 18) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        return ok && value > 0 && QString::number(value) == text ? value : -1;
    }
    return plainDigits(text).value_or(-1);
}

qint64 comparable(const DrawRecord& record, int n) {
    // A field our saves wrote is a plain number already; "0" is no chosen number.
    const qint64 plain = record.plainValue(n);
    if (plain >= 0)
        return plain > 0 ? plain : -1;
    return comparable(record.field(n));
}

bool hasEmptyPlace(const CardLine& line) {
    return std::find(line.numbers.begin(), line.numbers.end(), 0) != line.numbers.end();
}

// A typed text that matches no drawn number; unlike -1, which a draw field that is no plain
// number becomes, so that two such texts never meet.
constexpr qint64 NoMatch = -2;

// Six chosen numbers, all given, against a draw.
int rankOf(const std::array<qint64, MainNumberCount>& chosen, const DrawNumbers& draw) {
    int matches = 0;
    bool bonus = false;
    for (int i = 0; i < MainNumberCount; ++i) {
        const qint64 n = chosen[i];
        bonus = bonus || n == draw.bonus;
        // Each distinct chosen number counts once: a line repeating a drawn number must not
        // reach six matches.
        bool repeated = false;
        for (int j = 0; j < i && !repeated; ++j)
            repeated = chosen[j] == n;
        if (!repeated && std::find(draw.main.begin(), draw.main.end(), n) != draw.main.end())
            ++matches;
    }
    return prizeRank(matches, bonus);
}

} // namespace

DrawNumbers drawNumbers(const DrawRecord& record) {
    DrawNumbers numbers;
    for (int j = 0; j < MainNumberCount; ++j)
        numbers.main[std::size_t(j)] = comparable(record, 3 + j);
    numbers.bonus = comparable(record, 9);
    return numbers;
}

int lineRank(const CardLine& line, const DrawNumbers& draw) {
    for (const qint64 n : line.numbers)
        if (n <= 0)
            return NotChecked;
    return rankOf(line.numbers, draw);
}

int typedLineRank(const LineTexts& typed, const DrawNumbers& draw) {
    std::array<qint64, MainNumberCount> chosen{};
    for (int i = 0; i < MainNumberCount; ++i) {
        if (typed[std::size_t(i)].isEmpty())
            return NotChecked;
        const qint64 value = comparable(leadingZeroRule(typed[std::size_t(i)]));
        chosen[std::size_t(i)] = value > 0 ? value : NoMatch;
    }
    return rankOf(chosen, draw);
}

CardDraws cardDraws(const PurchaseCard& card) {
    CardDraws range;
    const qint64 first = card.field(PurchaseCard::Draw);
    range.first = first >= 0 && first <= MaxDraws ? static_cast<int>(first) : 0;
    if (card.field(PurchaseCard::Continuous) != 0) {
        const qint64 position = card.field(PurchaseCard::DrawsPos);
        range.count = position >= 0 && position <= 4 ? static_cast<int>(position) + 1 : 5;
    }
    return range;
}

PreparedDraws::PreparedDraws(const DrawTable& draws, int drawCount) {
    const int count = std::clamp(drawCount, 0, std::max(draws.slotCount(), 0));
    m_numbers.reserve(std::size_t(count));
    for (int d = 1; d <= count; ++d)
        m_numbers.push_back(drawNumbers(draws[d]));
}

namespace {

// `numbersOf(draw)` gives the numbers of a draw held and counted, nothing for any other.
template <class NumbersOf>
CardCheck checkCardWith(const PurchaseCard& card, const CardResult& stored, NumbersOf numbersOf) {
    CardCheck check;
    for (int s = 1; s <= ResultSlotCount; ++s)
        check.codes[s - 1] = stored.code(s);
    const CardDraws range = cardDraws(card);
    if (!range.valid()) {
        check.stop = CardCheck::Stop::NoDraw;
        return check;
    }
    const bool continuous = card.field(PurchaseCard::Continuous) != 0;
    check.draws.reserve(std::size_t(std::max(range.count, 0)));
    for (int i = 0; i < range.count; ++i) {
        const int draw = range.first + i;
        if (draw > MaxDraws) {
            check.stop = CardCheck::Stop::NoDraw;
            return check;
        }
        const std::optional<DrawNumbers> numbers = numbersOf(draw);
        if (!numbers) {
            check.stop = CardCheck::Stop::MissingDraw;
            check.missingDraw = draw;
            return check;
        }

        CheckedDraw& judged = check.draws.emplace_back();
        judged.draw = draw;
        judged.lines.reserve(CardLineCount);
        int best = NotChecked;
        for (int k = 1; k <= CardLineCount; ++k) {
            const CardLine line = card.line(k);
            if (hasEmptyPlace(line))
                break;
            const int rank = lineRank(line, *numbers);
            if (rank != NotChecked) {
                if (!continuous) {
                    check.codes[k - 1] = rank;
                } else if (best == NotChecked || rank < best) {
                    // Every line of a continuous card speaks for the same draw: a winning line
                    // is not overwritten by a later losing one.
                    best = rank;
                    check.codes[i] = rank;
                }
            }
            judged.lines.push_back({k, rank, check.codes});
        }
    }
    return check;
}

} // namespace

CardCheck checkCard(const PurchaseCard& card, const CardResult& stored, const DrawTable& draws,
                    int drawCount) {
    return checkCardWith(card, stored, [&](int draw) -> std::optional<DrawNumbers> {
        if (draw > drawCount || !draws.has(draw))
            return std::nullopt;
        return drawNumbers(draws[draw]);
    });
}

CardCheck checkCard(const PurchaseCard& card, const CardResult& stored,
                    const PreparedDraws& draws) {
    return checkCardWith(card, stored, [&](int draw) -> std::optional<DrawNumbers> {
        if (draw < 1 || draw > draws.count())
            return std::nullopt;
        return draws.numbers(draw);
    });
}

} // namespace kazuna
