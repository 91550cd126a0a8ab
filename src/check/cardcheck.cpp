/*
 * Judges one purchase card against the draws it covers and returns the ranks per result slot
 * together with each line's outcome per draw, leaving the stored result untouched. cardDraws reads
 * the card's first draw and, for a continuous card, how many draws it spans; checkCard walks those
 * draws, compares each line's numbers as text with the draw record, and stops at the first draw it
 * cannot judge.
 */
#include "cardcheck.h"

#include <algorithm>

namespace kazuna {

namespace {

// The highest draw number that 16-bit draw numbers allow.
constexpr int LastDrawNumber = 32767;

// The draw file is compared as text, the way a typed line is; a chosen number is its plain
// decimal text, no choice an empty text.
SixNumbers lineTexts(const CardLine& line) {
    SixNumbers texts;
    for (int i = 0; i < LineNumberCount; ++i)
        texts[i] = line.numbers[i] < 0 ? QString() : QString::number(line.numbers[i]);
    return texts;
}

// A 0 in any place marks the line as empty, which ends the card's lines for that draw.
bool hasEmptyPlace(const CardLine& line) {
    return std::find(line.numbers.begin(), line.numbers.end(), 0) != line.numbers.end();
}

} // namespace

CardDraws cardDraws(const PurchaseCard& card) {
    CardDraws range;
    const qint64 first = card.field(PurchaseCard::Draw);
    // A first draw outside 0..32767 becomes 0, which valid() is left to judge.
    range.first = first >= 0 && first <= LastDrawNumber ? static_cast<int>(first) : 0;
    if (card.field(PurchaseCard::Continuous) != 0) {
        const qint64 position = card.field(PurchaseCard::DrawsPos);
        // DrawsPos 0..4 gives 1..5 draws (2 gives 3); any other value gives 5.
        range.count = position >= 0 && position <= 4 ? static_cast<int>(position) + 1 : 5;
    }
    return range;
}

CardCheck checkCard(const PurchaseCard& card, const CardResult& stored, const DrawTable& draws,
                    int drawCount) {
    CardCheck check;
    // Starting from the stored codes means slots that are not reached keep what the card already
    // held.
    for (int s = 1; s <= ResultSlotCount; ++s)
        check.codes[s - 1] = stored.code(s);
    const CardDraws range = cardDraws(card);
    if (!range.valid()) {
        check.stop = CardCheck::Stop::NoDraw;
        return check;
    }
    const bool continuous = card.field(PurchaseCard::Continuous) != 0;
    for (int i = 0; i < range.count; ++i) {
        const int draw = range.first + i;
        // first+i can pass the limit: a first draw of 32766 spanning 5 draws stops at 32768, and
        // the two draws already judged stay in check.draws.
        if (draw > LastDrawNumber) {
            check.stop = CardCheck::Stop::NoDraw;
            return check;
        }
        // The first missing draw is named and ends the check; later draws are not looked at.
        if (draw > drawCount || !draws.has(draw)) {
            check.stop = CardCheck::Stop::MissingDraw;
            check.missingDraw = draw;
            return check;
        }
        const DrawRecord& record = draws[draw];
        SixNumbers main;
        for (int j = 0; j < 6; ++j)
            main[j] = record.field(3 + j).trimmed();
        const QString bonus = record.field(9).trimmed();

        CheckedDraw& judged = check.draws.emplace_back();
        judged.draw = draw;
        int best = NotChecked;
        for (int k = 1; k <= CardLineCount; ++k) {
            const CardLine line = card.line(k);
            if (hasEmptyPlace(line))
                break;
            const int rank = checkLine(lineTexts(line), main, bonus).rank;
            // A NotChecked rank, for example a line with a negative place and no 0, leaves the
            // codes as they are but is still listed in judged.lines.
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
            // Each line entry stores a copy of the codes as they stand after that line, so the
            // list shows how the slots changed line by line.
            judged.lines.push_back({k, rank, check.codes});
        }
    }
    return check;
}

} // namespace kazuna
